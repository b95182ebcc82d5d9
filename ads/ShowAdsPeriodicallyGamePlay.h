#pragma once
// Periodic interstitials during play: counts play time and, once the interval has passed and an
// interstitial could be shown, raises a countdown (2, 1 in real time, with the game paused or
// running) and then asks the facade for a plain interstitial. Single instance (Singleton), in the
// gameplay scene; main thread only.

#include <string>

#include "platform/runtime/Coroutine.h"
#include "util/Singleton.h"

namespace tw {

class Text;

class ShowAdsPeriodicallyGamePlay : public Singleton<ShowAdsPeriodicallyGamePlay> {
 public:
  // Real-time seconds the countdown shows 2, then 1.
  static constexpr double kFirstCountSeconds = 1.2;
  static constexpr double kSecondCountSeconds = 1.3;

  float timeCounterToShowAd = 0.0f;  // seconds of play counted towards the next periodic ad
  bool doPauseTimeScale = false;     // full-screen countdown with the game paused, else a strip
  std::string canvasBlackAdsPrefab;  // template of the black canvas raised at the request
  Ref<GameObject> canvasBlackAdsInstantiateObject;
  Ref<Text> timeCounterTextComponent;                     // the countdown text; found under the canvas when unset
  std::string canvasBlackAds_CounterPrefab_ScreenBottom;  // countdown template with the game running
  std::string canvasBlackAds_CounterPrefab_FullScreen;    // countdown template with the game paused
  Ref<GameObject> canvasBlackAdsCounterInstantiateObject;

  static void Reflect(TypeBuilder<ShowAdsPeriodicallyGamePlay>& t);

  void Update() override;

  void ShowBlackAdsCanvas();
  void HideBlackAdsCanvas();
  void DestroyBlackAdsCanvas();
  void ShowBlackCounterCanvas();
  void HideBlackCounterCanvas();
  void DestroyBlackCounterCanvas();

  // Whether the facade's interstitial could be shown now (AdMob's check starts no load).
  bool IsInterstitialAdAvailable();
  void PauseTimeScale();
  void ResumeTimeScale();

 private:
  Routine CounterCoroutine();
  // Sets the countdown label to the number with the prefix and suffix of the countdown's kind.
  void ShowCount(float timeCounter);
};

}  // namespace tw
