/*
 * Schedules one delayed scene change at start; the name given to Invoke is the same one Reflect
 * registers for LevelNextScene.
 */
#include "game/flow/SwitchScene.h"

namespace tw {

TW_REGISTER_COMPONENT(SwitchScene);

void SwitchScene::Reflect(TypeBuilder<SwitchScene>& t) {
  t.Field("waitTime", &SwitchScene::waitTime).Field("sceneName", &SwitchScene::sceneName);
  t.Method("LevelNextScene", &SwitchScene::LevelNextScene);
}

void SwitchScene::Start() { Invoke("LevelNextScene", waitTime); }

void SwitchScene::LevelNextScene() { SceneManager::LoadScene(sceneName); }

}  // namespace tw
