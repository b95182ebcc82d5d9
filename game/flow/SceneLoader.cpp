/*
 * Loads a scene in the background while a timer drives the loading screen. Update adds up the time
 * since the object was enabled, and each public LoadScene starts a coroutine that ends in Load,
 * which reads that timer every frame, draws it and decides when the new scene may take over. The
 * bar therefore shows waiting time, not loading progress.
 */
#include "game/flow/SceneLoader.h"

#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace tw {

TW_REGISTER_COMPONENT(SceneLoader);

void SceneLoader::Reflect(TypeBuilder<SceneLoader>& t) {
  t.Field("sceneName_s", &SceneLoader::sceneName_s)
      .Field("loadingBar_I", &SceneLoader::loadingBar_I)
      .Field("loadingValue_T", &SceneLoader::loadingValue_T)
      .Field("executeInStart", &SceneLoader::executeInStart)
      .Field("autoLoadNextSceneOnComplete", &SceneLoader::autoLoadNextSceneOnComplete)
      .Field("waitTimeToLoad", &SceneLoader::waitTimeToLoad)
      .Field("sceneLoaderEnabledTime", &SceneLoader::sceneLoaderEnabledTime);
  // The casts pick one overload each; a bare &SceneLoader::LoadScene would be ambiguous.
  t.Method("LoadScene", static_cast<void (SceneLoader::*)()>(&SceneLoader::LoadScene))
      .Method("LoadScene", static_cast<void (SceneLoader::*)(const std::string&)>(&SceneLoader::LoadScene))
      .Method("TapToContinue", &SceneLoader::TapToContinue);
}

// Restarts the wait at each activation, so a reused loader shows its full minimum time again.
void SceneLoader::OnEnable() { sceneLoaderEnabledTime = 0.0f; }

void SceneLoader::Update() { sceneLoaderEnabledTime += Time::DeltaTime(); }

void SceneLoader::Start() {
  if (executeInStart) StartCoroutine(LoadSceneCoroutine(), "LoadSceneCoroutine");
}

void SceneLoader::SetMinimumWait(float seconds) { waitTimeToLoad = seconds; }

void SceneLoader::LoadScene() { StartCoroutine(LoadSceneCoroutine(), "LoadSceneCoroutine"); }

void SceneLoader::LoadScene(const std::string& sceneName) {
  // Must be stored before the load begins, since Load takes the name from this field, not from a
  // parameter.
  sceneName_s = sceneName;
  StartCoroutine(LoadSceneCoroutine(), "LoadSceneCoroutine");
}

void SceneLoader::LoadScene(const std::string& sceneName, LoadSceneMode loadSceneMode) {
  sceneName_s = sceneName;
  StartCoroutine(LoadSceneCoroutine(loadSceneMode), "LoadSceneCoroutine");
}

// Only raises the flag; the running Load loop sees it on its next pass and still waits for the
// timer and the scene.
void SceneLoader::TapToContinue() { autoLoadNextSceneOnComplete = true; }

Routine SceneLoader::LoadSceneCoroutine() { return Load(LoadSceneMode::Single, false); }

Routine SceneLoader::LoadSceneCoroutine(LoadSceneMode loadSceneMode) { return Load(loadSceneMode, true); }

// `modeVariant` marks the call that named a load mode: it changes the text and hides the loader at
// the end.
Routine SceneLoader::Load(LoadSceneMode mode, bool modeVariant) {
  // The name and mode are used one frame later, so `sceneName_s` may still be written in the frame
  // that starts the routine.
  co_await NextFrame();
  std::shared_ptr<AsyncOperation> operation = SceneManager::LoadSceneAsync(sceneName_s, mode);
  // Holds the new scene back until the check in the loop below releases it.
  operation->SetAllowSceneActivation(false);
  const char* prefix = modeVariant ? "LOADING Assets...     " : "LOADING...     ";
  while (!operation->isDone()) {
    // A zero wait would divide by zero: the screen then counts as fully waited.
    float ratio = waitTimeToLoad > 0.0f ? sceneLoaderEnabledTime / waitTimeToLoad : 1.0f;
    // Clamps the timer that Update keeps raising. With a wait of 5, a time of 5.02 becomes 5,
    // which still passes the `<=` test below.
    if (waitTimeToLoad < sceneLoaderEnabledTime) {
      sceneLoaderEnabledTime = waitTimeToLoad;
      ratio = 1.0f;
      // The wait is over: the screen holds at 100 % until the scene takes over (left alone, the
      // text would stay at the last value written before the wait ran out, usually 99 %).
      if (loadingValue_T) loadingValue_T->text = std::string(prefix) + "100%";
    } else if (loadingValue_T) {
      // The cast truncates: 1.25 s of 5 gives 25%, and 4.99 s gives 99%.
      loadingValue_T->text = prefix + std::to_string(static_cast<int>(ratio * 100.0f)) + "%";
    }
    if (loadingBar_I) loadingBar_I->fillAmount = ratio;
    if (operation->progress() >= 0.9f && autoLoadNextSceneOnComplete && waitTimeToLoad <= sceneLoaderEnabledTime) {
      operation->SetAllowSceneActivation(true);
    }
    co_await NextFrame();
  }
  // A load that names its mode may be additive and leave this object alive, so the loader hides
  // itself.
  if (modeVariant) gameObject().SetActive(false);
}

}  // namespace tw
