/*
 * Polls the ad view on each Step and deals with at most one screen per call: the consent form
 * first, then the mediation debugger, then the top full-screen ad. Taps go through the event
 * system as a pointer down and up at a button's centre. The first Step that finds the view also
 * subscribes to its close event, whose handler counts and reports each ad using the show and SDK
 * remembered from the last tap.
 */
#include "app/AdPilot.h"

#include <cstdio>

#include "platform/adview/AdView.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"

namespace tw {

AdPilot::AdPilot(Engine& engine, std::function<void(const std::string&)> say) : engine_(engine), say_(std::move(say)) {}

bool AdPilot::Covered() const {
  const AdView* view = AdView::Find(engine_);
  return view && view->cover() != Engine::Cover::None;
}

void AdPilot::Tap(float x, float y) {
  EventSystem& ui = EventSystem::Of(engine_);
  ui.PointerDown({x, y});
  ui.PointerUp({x, y});
}

void AdPilot::Step() {
  AdView* view = AdView::Find(engine_);
  if (!view) return;
  if (!listening_) {
    // The ad view starts with the SDKs, after the pilot: it is found on the first frame it is up.
    closed_ = view->adClosed.Connect([this](const ShownFullScreenAd& ad) { OnAdClosed(ad); });
    listening_ = true;
  }
  // While the form is up nothing behind it is tapped, even when it has no button to press yet.
  if (view->consentForm().shown()) {
    if (GameObject* yes = view->consentForm().yesButton()) {
      const Vector2 at = yes->GetComponent<RectTransform>()->ScreenRect().center();
      say_("consent form: yes");
      Tap(at.x, at.y);
    }
    return;
  }
  if (view->debugger().shown()) {
    if (GameObject* close = view->debugger().closeButton()) {
      const Vector2 at = close->GetComponent<RectTransform>()->ScreenRect().center();
      say_("mediation debugger: closed");
      Tap(at.x, at.y);
    }
    return;
  }
  const FullScreenAdOverlay* ad = view->topFullScreenAd();
  if (!ad || ad->closing() || !ad->closeButtonShown()) return;
  // A player who watches a rewarded ad for its reward waits for it before closing.
  const ShownFullScreenAd& shown = ad->ad();
  // With rewardAt at 20 and nothing paid, the tap waits until 21; after that it goes ahead without
  // the reward. A negative rewardAt skips the wait.
  if (shown.rewardAt >= 0 && !shown.rewardPaid && engine_.time().realtimeSinceStartup < shown.rewardAt + 1.0) return;
  // Remembered before the tap, so a close reported during it already matches.
  tappedShow_ = shown.showId;
  tappedSdk_ = shown.sdk;
  const Vector2 at = ad->closeButtonRect().center();
  Tap(at.x, at.y);
}

void AdPilot::OnAdClosed(const ShownFullScreenAd& ad) {
  ++adsClosed_;
  const bool tapped = ad.showId == tappedShow_ && ad.sdk == tappedSdk_;
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.1f", ad.closedAt - ad.shownAt);
  std::string line = "ad closed: " + ad.format + " from " + ad.sdk + " after " + seconds + " s";
  if (ad.ClosedEarly()) line += ", before its reward";
  else if (ad.rewardAt >= 0) {
    line += ", reward earned";
    ++rewardsEarned_;
  }
  line += tapped ? " (tapped its close button)" : " (it closed by itself)";
  say_(line);
}

}  // namespace tw
