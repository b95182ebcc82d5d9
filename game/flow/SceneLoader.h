#pragma once
// Moves between scenes behind a loading screen that stays up at least `waitTimeToLoad` seconds:
// the bar and the percentage show the waiting time, and the new scene takes over at the first
// frame after the wait is over and the scene is ready. Callers write `sceneName_s` and activate
// the (inactive) loader object.

#include <string>

#include "ads/SceneLoading.h"
#include "platform/runtime/Engine.h"

namespace tw {

class Image;
class Text;

class SceneLoader : public SceneLoading {
 public:
  std::string sceneName_s;                   // scene to load
  Ref<Image> loadingBar_I;                   // filled image showing the waiting progress
  Ref<Text> loadingValue_T;                  // percentage text
  bool executeInStart = false;               // begin loading at the first start
  bool autoLoadNextSceneOnComplete = false;  // let the loaded scene take over once both are done
  float waitTimeToLoad = 5.0f;               // seconds, minimum time the loading screen stays up
  float sceneLoaderEnabledTime = 0.0f;       // game time since the loader was last enabled

  static void Reflect(TypeBuilder<SceneLoader>& t);

  void OnEnable() override;
  void Update() override;
  void Start() override;

  void LoadScene() override;
  void LoadScene(const std::string& sceneName);
  void LoadScene(const std::string& sceneName, LoadSceneMode loadSceneMode);
  void TapToContinue();
  // Sets waitTimeToLoad.
  void SetMinimumWait(float seconds) override;

 private:
  Routine LoadSceneCoroutine();
  Routine LoadSceneCoroutine(LoadSceneMode loadSceneMode);
  Routine Load(LoadSceneMode mode, bool modeVariant);
};

}  // namespace tw
