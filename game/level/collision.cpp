/*
 * Ends the run on the first dangerous hit by saving the outcome and then loading the game-over
 * scene.
 */
#include "game/level/collision.h"

#include "platform/physics/Collision.h"
#include "util/PrefsKeys.h"

namespace tw {

TW_REGISTER_COMPONENT(collision);

void collision::OnCollisionEnter(const Collision& hit) {
  if (loading_ || !hit.gameObject || hit.gameObject->tag() != kDangerTag) return;
  // Set before the coroutine starts, so another contact cannot start a second load.
  loading_ = true;
  StartCoroutine(GameOverScene(), "GameOverScene");
}

Routine collision::GameOverScene() {
  engine().prefs().SetString(PrefsKeys::kGameOver, "Crashed");
  engine().prefs().SetInt(PrefsKeys::kEarning, 0);
  SceneManager::LoadSceneAsync(kGameOverScene, LoadSceneMode::Single);
  co_return;
}

}  // namespace tw
