/*
 * Waits three seconds after waking, then switches on the HUD's scene loader with an episode
 * scene's name.
 */
#include "game/level/LoadEpi1.h"

#include "game/flow/SceneLoader.h"
#include "game/level/Gameplayhud.h"
#include "util/PrefsKeys.h"

namespace tw {

TW_REGISTER_COMPONENT(LoadEpi1);

void LoadEpi1::Awake() { StartCoroutine(LoadEpi(), "LoadEpi"); }

Routine LoadEpi1::LoadEpi() {
  co_await WaitForSeconds(3.0f);
  Gameplayhud* hud = Gameplayhud::Instance();
  if (!hud) throw MissingReferenceError("LoadEpi1: no Gameplayhud");
  SceneLoader& loader = *hud->sceneLoader;
  // Set before the loader's object is activated below. A saved 2 gives "Episode2"; nothing saved
  // gives "Episode0".
  loader.sceneName_s = "Episode" + std::to_string(engine().prefs().GetInt(PrefsKeys::kCurrentEpisode, 0));
  loader.gameObject().SetActive(true);
}

}  // namespace tw
