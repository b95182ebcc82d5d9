/*
 * Pauses the game at Awake until the question is answered, or moves straight on when an answer is
 * stored. Each path ends in PostUserAction, which lets only the first call through, tells the
 * onSettled listeners and queues HidePanelAndLoad on the main-thread dispatcher. The pause is a
 * time scale of 0, so each way out has to set it back to 1.
 */
#include "ads/SetUserAccessValueForAdNetworkds.h"

#include "ads/SceneLoading.h"
#include "platform/device/Screen.h"
#include "platform/log/Log.h"
#include "util/PrefsKeys.h"
#include "util/TarnisMainThreadDispatcher.h"

namespace tw {

TW_REGISTER_COMPONENT(SetUserAccessValueForAdNetworkds);

void SetUserAccessValueForAdNetworkds::Reflect(TypeBuilder<SetUserAccessValueForAdNetworkds>& t) {
  Singleton::Reflect(t);
  t.Field("consentPanelToEnable", &SetUserAccessValueForAdNetworkds::consentPanelToEnable)
      .Field("sceneLoader", &SetUserAccessValueForAdNetworkds::sceneLoader);
  t.Method("SetConsentToYes", &SetUserAccessValueForAdNetworkds::SetConsentToYes)
      .Method("SetConsentToNo", &SetUserAccessValueForAdNetworkds::SetConsentToNo);
}

void SetUserAccessValueForAdNetworkds::Awake() {
  Singleton::Awake();
  Screen::SetSleepTimeout(Screen::kNeverSleep);
  // The key reads 0 until SaveAnswer has run once, so a first launch falls through to the
  // question. A stored No skips it just as a stored Yes does.
  if (engine().prefs().GetInt(PrefsKeys::kIsConsentSetted, 0) != 0) {
    Time::SetTimeScale(1.0f);
    PostUserAction();
    return;
  }
  Time::SetTimeScale(0.0f);
  if (GameObject* panel = consentPanelToEnable.Get()) {
    panel->SetActive(true);
  } else {
    // Without a panel nobody could answer: go on as if answered later, not stuck paused.
    Log::Error("SetUserAccessValueForAdNetworkds: no consentPanelToEnable set; the question is skipped");
    // Nothing is saved on this path, so the next launch finds the key still at 0.
    Time::SetTimeScale(1.0f);
    PostUserAction();
  }
}

// The time scale is global and outlives this component, so being disabled with the question open
// must not leave the game frozen.
void SetUserAccessValueForAdNetworkds::OnDisable() { Time::SetTimeScale(1.0f); }

void SetUserAccessValueForAdNetworkds::SetConsentToYes() { SaveAnswer(1); }
void SetUserAccessValueForAdNetworkds::SetConsentToNo() { SaveAnswer(0); }

void SetUserAccessValueForAdNetworkds::SaveAnswer(int32_t consentValue) {
  Time::SetTimeScale(1.0f);
  engine().prefs().SetInt(PrefsKeys::kIsConsentSetted, 1);
  engine().prefs().SetInt(PrefsKeys::kConsentValue, consentValue);
  PostUserAction();
}

void SetUserAccessValueForAdNetworkds::PostUserAction() {
  // A second press before the queued hand-over ran would start the loader twice.
  if (posted_) return;
  posted_ = true;
  // posted_ is already true here, so a listener that asks settled() gets the new state.
  onSettled.Invoke();
  // The handle reads null if the component is destroyed before the queue runs, and the action then
  // does nothing.
  Ref<SetUserAccessValueForAdNetworkds> self(this);
  auto action = [self] {
    if (SetUserAccessValueForAdNetworkds* s = self.Get()) s->HidePanelAndLoad();
  };
  if (!TarnisMainThreadDispatcher::Instance()) {
    // The dispatcher would drop the action and leave the player on this screen for good.
    Log::Error("SetUserAccessValueForAdNetworkds: no main-thread dispatcher; loading from here instead");
    action();
    return;
  }
  TarnisMainThreadDispatcher::Enqueue(std::move(action));
}

void SetUserAccessValueForAdNetworkds::HidePanelAndLoad() {
  if (GameObject* panel = consentPanelToEnable.Get()) panel->SetActive(false);
  SceneLoading* loader = sceneLoader.Get();
  if (!loader) {
    Log::Error("SetUserAccessValueForAdNetworkds: no sceneLoader set; the next scene cannot load");
    return;
  }
  loader->LoadScene();
}

}  // namespace tw
