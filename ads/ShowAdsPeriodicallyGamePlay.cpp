/*
 * Accumulates connected play time each frame and, once both the interval and the ad cooldowns have
 * passed, runs a 2.5 second countdown that ends in an interstitial request. Update makes the
 * decision, raises the counter canvas and starts CounterCoroutine, which drives the label, takes
 * the canvases down and calls ShowAdsController. The switch and delays are read from that
 * controller at each check, so a changed value counts from the next frame. Canvases are created on
 * first use and then hidden rather than destroyed, so later countdowns reuse them.
 */
#include "ads/ShowAdsPeriodicallyGamePlay.h"

#include <string>

#include "ads/AdmobAdsNetwork.h"
#include "ads/ApplovinAdsNetwork.h"
#include "ads/ShowAdsController.h"
#include "platform/runtime/Time.h"
#include "platform/ui/Text.h"

namespace tw {

TW_REGISTER_COMPONENT(ShowAdsPeriodicallyGamePlay);

namespace {

// Creates the canvas from its template on first use and switches it on.
void ShowOnce(Engine& engine, const std::string& prefab, Ref<GameObject>& instance) {
  if (!instance) {
    GameObject* created = engine.InstantiateTemplate(prefab);
    // A template that yields no object leaves the reference empty, so the next call tries again.
    if (!created) return;
    instance = Ref<GameObject>(created);
  }
  instance->SetActive(true);
}

void Hide(const Ref<GameObject>& instance) {
  if (GameObject* g = instance.Get()) g->SetActive(false);
}

// Clearing the reference lets the next ShowOnce build a fresh canvas; for the counter, that is
// also when doPauseTimeScale picks the template again.
void DestroyInstance(Engine& engine, Ref<GameObject>& instance) {
  if (GameObject* g = instance.Get()) engine.Destroy(g);
  instance.Reset();
}

}  // namespace

void ShowAdsPeriodicallyGamePlay::Reflect(TypeBuilder<ShowAdsPeriodicallyGamePlay>& t) {
  Singleton::Reflect(t);
  t.Field("timeCounterToShowAd", &ShowAdsPeriodicallyGamePlay::timeCounterToShowAd)
      .Field("doPauseTimeScale", &ShowAdsPeriodicallyGamePlay::doPauseTimeScale)
      .Field("canvasBlackAdsPrefab", &ShowAdsPeriodicallyGamePlay::canvasBlackAdsPrefab)
      .Field("timeCounterTextComponent", &ShowAdsPeriodicallyGamePlay::timeCounterTextComponent)
      .Field("canvasBlackAds_CounterPrefab_ScreenBottom",
             &ShowAdsPeriodicallyGamePlay::canvasBlackAds_CounterPrefab_ScreenBottom)
      .Field("canvasBlackAds_CounterPrefab_FullScreen",
             &ShowAdsPeriodicallyGamePlay::canvasBlackAds_CounterPrefab_FullScreen);
  t.Method("ShowBlackAdsCanvas", &ShowAdsPeriodicallyGamePlay::ShowBlackAdsCanvas)
      .Method("HideBlackAdsCanvas", &ShowAdsPeriodicallyGamePlay::HideBlackAdsCanvas)
      .Method("DestroyBlackAdsCanvas", &ShowAdsPeriodicallyGamePlay::DestroyBlackAdsCanvas)
      .Method("ShowBlackCounterCanvas", &ShowAdsPeriodicallyGamePlay::ShowBlackCounterCanvas)
      .Method("HideBlackCounterCanvas", &ShowAdsPeriodicallyGamePlay::HideBlackCounterCanvas)
      .Method("DestroyBlackCounterCanvas", &ShowAdsPeriodicallyGamePlay::DestroyBlackCounterCanvas);
}

// Time counts only while the facade exists, the network is reachable and in-game ads are on. It
// keeps growing while no ad is available, so an overdue ad starts its countdown in the first frame
// one is.
void ShowAdsPeriodicallyGamePlay::Update() {
  ShowAdsController* ads = ShowAdsController::Instance();
  if (!ads || !ShowAdsController::IsInternetAvailable() || !ads->doShowInGameAds) return;
  timeCounterToShowAd += Time::DeltaTime();
  if (!IsInterstitialAdAvailable()) return;
  const float now = ShowAdsController::Now();
  // Both clocks must pass the delay. With a delay of 60 and the last interstitial called at 100, a
  // counter of 75 still waits until the time is past 160.
  if (!(timeCounterToShowAd > ads->inGameAdsDelayTime &&
        now > ads->lastTimeInterstitialAdCalled + ads->inGameAdsDelayTime))
    return;
  // Reset before the countdown starts, otherwise the next frame would pass the same test and start
  // a second one.
  timeCounterToShowAd = 0.0f;
  ShowBlackCounterCanvas();
  if (doPauseTimeScale) PauseTimeScale();
  StartCoroutine(CounterCoroutine(), "CounterCoroutine");
}

void ShowAdsPeriodicallyGamePlay::ShowBlackAdsCanvas() {
  ShowOnce(engine(), canvasBlackAdsPrefab, canvasBlackAdsInstantiateObject);
}

void ShowAdsPeriodicallyGamePlay::HideBlackAdsCanvas() { Hide(canvasBlackAdsInstantiateObject); }

void ShowAdsPeriodicallyGamePlay::DestroyBlackAdsCanvas() {
  DestroyInstance(engine(), canvasBlackAdsInstantiateObject);
}

void ShowAdsPeriodicallyGamePlay::ShowBlackCounterCanvas() {
  // Which countdown is used is settled when it is first created.
  ShowOnce(engine(),
           doPauseTimeScale ? canvasBlackAds_CounterPrefab_FullScreen : canvasBlackAds_CounterPrefab_ScreenBottom,
           canvasBlackAdsCounterInstantiateObject);
}

void ShowAdsPeriodicallyGamePlay::HideBlackCounterCanvas() { Hide(canvasBlackAdsCounterInstantiateObject); }

void ShowAdsPeriodicallyGamePlay::DestroyBlackCounterCanvas() {
  DestroyInstance(engine(), canvasBlackAdsCounterInstantiateObject);
}

// Needs the facade and both network components in the scenes; with either network absent the
// answer is false, even if the other holds an ad.
bool ShowAdsPeriodicallyGamePlay::IsInterstitialAdAvailable() {
  ShowAdsController* ads = ShowAdsController::Instance();
  AdmobAdsNetwork* admob = engine().FindObjectOfType<AdmobAdsNetwork>();
  ApplovinAdsNetwork* max = engine().FindObjectOfType<ApplovinAdsNetwork>();
  if (!ads || !admob || !max || !ads->showInterstitialAdsFlag) return false;
  const float now = ShowAdsController::Now();
  // App-open ads hold back interstitials too. With a delay of 30, an interstitial called at 100
  // and an app-open ad at 120, nothing is available until the time is past 150.
  if (!(now > ads->lastTimeInterstitialAdCalled + ads->interstitialAdDelayTime) ||
      !(now > ads->lastTimeAppOpenAdCalled + ads->interstitialAdDelayTime))
    return false;
  // An initialization state without a value counts as not initialized, and AdMob is then treated
  // as holding nothing.
  const bool admobReady = admob->IsAdmobInitialized().value_or(false);
  const AdmobAdsNetwork::HeldInterstitial held =
      admobReady ? admob->HeldInterstitialState() : AdmobAdsNetwork::HeldInterstitial::None;
  // With AdMob limited, AppLovin is asked first and AdMob's held ad is the fallback; otherwise a
  // showable AdMob ad settles it and AppLovin is the fallback.
  if (ads->isAdmobLimited) {
    if (max->IsInterstitialAdAvailable()) return true;
    if (held == AdmobAdsNetwork::HeldInterstitial::None) return false;
    if (held == AdmobAdsNetwork::HeldInterstitial::Showable) return true;
    return max->IsInterstitialAdAvailable();
  }
  if (held == AdmobAdsNetwork::HeldInterstitial::Showable) return true;
  return max->IsInterstitialAdAvailable();
}

void ShowAdsPeriodicallyGamePlay::PauseTimeScale() { Time::SetTimeScale(0.0f); }

void ShowAdsPeriodicallyGamePlay::ResumeTimeScale() { Time::SetTimeScale(1.0f); }

// The waits run on real time because a paused game has a time scale of 0, under which a scaled
// wait would never finish.
Routine ShowAdsPeriodicallyGamePlay::CounterCoroutine() {
  ShowCount(2.0f);
  co_await WaitForSecondsRealtime(kFirstCountSeconds);
  ShowCount(1.0f);
  co_await WaitForSecondsRealtime(kSecondCountSeconds);
  ShowBlackAdsCanvas();
  HideBlackCounterCanvas();
  HideBlackAdsCanvas();
  // The time scale is restored before the request, so the game does not stay frozen if no facade
  // is found.
  if (doPauseTimeScale) ResumeTimeScale();
  if (ShowAdsController* ads = ShowAdsController::Instance()) ads->ShowInterstitialAd(!ads->isAdmobLimited, false);
}

// The label is looked up once and kept. Without a canvas or a text under it the countdown still
// runs, just without a number.
void ShowAdsPeriodicallyGamePlay::ShowCount(float timeCounter) {
  if (!timeCounterTextComponent) {
    if (GameObject* canvas = canvasBlackAdsCounterInstantiateObject.Get())
      timeCounterTextComponent = Ref<Text>(canvas->GetComponentInChildren<Text>(true));
  }
  Text* label = timeCounterTextComponent.Get();
  if (!label) return;
  // The cast drops the decimals: 2.0f gives "2", where to_string on the float would give
  // "2.000000".
  const std::string number = std::to_string(static_cast<int>(timeCounter));
  label->text = doPauseTimeScale ? "Ad. Will Show in <color=\"red\">" + number + "</color> Sec..."
                                 : "Ad.Loading. \nAd. Will Show in <color=\"red\">" + number + "</color> Seconds";
}

}  // namespace tw
