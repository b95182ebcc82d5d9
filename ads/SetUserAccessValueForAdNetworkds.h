#pragma once
// The first-launch ad-personalisation question: with the game paused it shows its panel until Yes
// or No is pressed, saves the answer ("IsConsentSetted", "ConsentValue") and then lets the scene's
// loader move on. Later launches go straight to loading. Single instance; main thread only.

#include "ads/SceneLoading.h"
#include "platform/runtime/Event.h"
#include "util/Singleton.h"

namespace tw {

class SetUserAccessValueForAdNetworkds : public Singleton<SetUserAccessValueForAdNetworkds> {
 public:
  Ref<GameObject> consentPanelToEnable;  // the question panel
  Ref<SceneLoading> sceneLoader;         // the scene's loader, started once the question is settled

  static void Reflect(TypeBuilder<SetUserAccessValueForAdNetworkds>& t);

  void Awake() override;
  void OnDisable() override;

  // The panel's buttons: save the answer, resume the game and go on loading.
  void SetConsentToYes();
  void SetConsentToNo();

  // Whether the question is settled (answered now, or on an earlier launch); raised once when it
  // is, so the questions after it (the consent form, the notification permission) wait for it.
  bool settled() const { return posted_; }
  Event<> onSettled;

 private:
  void SaveAnswer(int32_t consentValue);
  // On the main thread's next dispatch: hide the panel and start the loader's routine.
  void PostUserAction();
  void HidePanelAndLoad();

  bool posted_ = false;  // the hand-over to the loader happened (or is queued)
};

}  // namespace tw
