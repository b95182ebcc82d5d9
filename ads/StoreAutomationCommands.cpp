// Automation commands of the rewarded-video store and the periodic ads: `store.state` and
// `periodic.state`.

#include <algorithm>

#include "ads/ShowAdsController.h"
#include "ads/ShowAdsPeriodicallyGamePlay.h"
#include "ads/WatchVideoStore.h"
#include "platform/automation/AutomationServer.h"

namespace tw {
namespace {

// An unset reference reads as not shown, and so does an active panel under an inactive parent.
bool Shown(const Ref<GameObject>& object) { return object && object->activeInHierarchy(); }

Json StoreState(Engine&, const Json&) {
  const WatchVideoStore* store = WatchVideoStore::Instance();
  if (!store) throw AutomationError("no WatchVideoStore is loaded");
  Json slots = Json::array();
  // Both lists are indexed below, so the shorter one sets the limit: 4 required counts and 3
  // rewards report 3 slots.
  const size_t count = std::min(store->numberOfvideo.size(), store->watchVideoReward.size());
  for (size_t i = 0; i < count; ++i) {
    slots.push_back({{"slot", i},
                     {"numberOfvideo", store->numberOfvideo[i]},
                     {"watchVideoReward", store->watchVideoReward[i]},
                     {"watched", WatchVideoStore::GetWatchedVideo(static_cast<int32_t>(i))}});
  }
  return {{"open", Shown(store->storeInnerPanel)}, {"errorShown", Shown(store->erroPanel)}, {"slots", slots}};
}

// Reads the live component without changing it; a missing component is an error to the caller
// rather than an empty state.
Json PeriodicState(Engine&, const Json&) {
  const ShowAdsPeriodicallyGamePlay* periodic = ShowAdsPeriodicallyGamePlay::Instance();
  if (!periodic) throw AutomationError("no ShowAdsPeriodicallyGamePlay is loaded");
  // countingDown follows the counter canvas, not the coroutine, so it turns false when the canvas
  // is hidden, just before the ad is requested.
  Json state{{"timeCounterToShowAd", periodic->timeCounterToShowAd},
             {"doPauseTimeScale", periodic->doPauseTimeScale},
             {"countingDown", Shown(periodic->canvasBlackAdsCounterInstantiateObject)}};
  // These two keys are left out when no facade is loaded, so a reader must treat them as optional.
  if (const ShowAdsController* ads = ShowAdsController::Instance()) {
    state["doShowInGameAds"] = ads->doShowInGameAds;
    state["inGameAdsDelayTime"] = ads->inGameAdsDelayTime;
  }
  return state;
}

}  // namespace

TW_AUTOMATION_COMMAND("store.state", StoreState);
TW_AUTOMATION_COMMAND("periodic.state", PeriodicState);

}  // namespace tw
