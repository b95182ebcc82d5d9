/*
 * Runs a store in which watching a slot's required number of videos pays its coins. A button click
 * passes the slot number through ShowRewardedAd, which records it in RewardedAdPayout and asks
 * ShowAdsController for the video; WatchVideoSuccess then counts the view and pays when the target
 * is met. Progress lives in the preferences under one key per slot, so the labels are only a view
 * of it. Slots are matched by index across the counts, rewards and label lists.
 */
#include "ads/WatchVideoStore.h"

#include <algorithm>
#include <string>

#include "ads/RewardedAdPayout.h"
#include "ads/ShowAdsController.h"
#include "platform/log/Log.h"
#include "platform/math/Mathf.h"
#include "platform/ui/Text.h"
#include "util/PrefsKeys.h"

namespace tw {

TW_REGISTER_COMPONENT(WatchVideoStore);

namespace {

// Label lists may be shorter than the slot lists or have unset entries; such slots simply go
// without text.
void SetText(const std::vector<Ref<Text>>& labels, size_t i, const std::string& value) {
  if (i < labels.size()) {
    if (Text* label = labels[i].Get()) label->text = value;
  }
}

}  // namespace

void WatchVideoStore::Reflect(TypeBuilder<WatchVideoStore>& t) {
  Singleton::Reflect(t);
  t.Field("numberOfvideo", &WatchVideoStore::numberOfvideo)
      .Field("watchVideoReward", &WatchVideoStore::watchVideoReward)
      .Field("watchedVideosCountText", &WatchVideoStore::watchedVideosCountText)
      .Field("TotalWatchVideoText", &WatchVideoStore::TotalWatchVideoText)
      .Field("rewardTextWatchVideo", &WatchVideoStore::rewardTextWatchVideo)
      .Field("storeInnerPanel", &WatchVideoStore::storeInnerPanel)
      .Field("erroPanel", &WatchVideoStore::erroPanel);
  t.Method("WatchVideoSuccess", &WatchVideoStore::WatchVideoSuccess)
      .Method("WatchVideoBtnClicked", &WatchVideoStore::WatchVideoBtnClicked)
      .Method("ShowRewardedAd", &WatchVideoStore::ShowRewardedAd)
      .Method("OpenWatchVideoStore", &WatchVideoStore::OpenWatchVideoStore)
      .Method("BackButtonClick", &WatchVideoStore::BackButtonClick);
}

void WatchVideoStore::Start() {
  // Too many slots are only reported: their labels are still filled, while SlotCount caps what
  // HasOffer accepts.
  if (numberOfvideo.size() > static_cast<size_t>(kMaxSlots)) {
    Log::Error("WatchVideoStore: " + std::to_string(numberOfvideo.size()) + " slots; only the first " +
               std::to_string(kMaxSlots) + " can be earned");
  }
  UpdateWatchedVideosCountText();
  UpdateTotalWatchedVideosCountText();
  for (size_t i = 0; i < watchVideoReward.size(); ++i) {
    SetText(rewardTextWatchVideo, i, std::to_string(watchVideoReward[i]) + " Coins");
  }
  // The first active holder is the instance in use.
  if (RewardedAdPayout* holder = RewardedAdPayout::Find()) holder->RegisterWatchVideoStore(*this);
}

// A slot never watched reads as 0.
int32_t WatchVideoStore::GetWatchedVideo(int32_t i) {
  return Engine::Current().prefs().GetInt(PrefsKeys::Key(PrefsKeys::kGetWatchVideoPrefix, i), 0);
}

void WatchVideoStore::SetWatchedVideo(int32_t videoNo, int32_t value) {
  Engine::Current().prefs().SetInt(PrefsKeys::Key(PrefsKeys::kGetWatchVideoPrefix, videoNo), value);
}

void WatchVideoStore::WatchVideoBtnClicked(int32_t value) {
  if (IsInternetAvailable()) {
    ShowRewardedAd(value);
  } else if (GameObject* panel = erroPanel.Get()) {
    panel->SetActive(true);
  }
}

void WatchVideoStore::ShowRewardedAd(int32_t rewardedAdId) {
  // Checked here as well as in the click handler, because this method can also be called directly.
  if (!IsInternetAvailable()) return;
  // Set before the request, since ShowRewardedAd on the facade is not told which offer the video
  // is for.
  RewardedAdPayout::currentRewardedAdId = rewardedAdId;
  if (ShowAdsController* ads = ShowAdsController::Instance()) {
    ads->ShowRewardedAd(false);
  } else {
    Log::Error("WatchVideoStore: no ShowAdsController; no video for offer " + std::to_string(rewardedAdId));
  }
}

// With 3 videos required, a reward of 100 and 2 stored, this call stores 3, pays 100, resets the
// count to 0 and shows "0".
void WatchVideoStore::WatchVideoSuccess(int32_t videoNo) {
  // Stored counts are not validated; the count stops at int32's maximum rather than wrap.
  const int32_t watched = Mathf::SaturatingAdd(GetWatchedVideo(videoNo), 1);
  SetWatchedVideo(videoNo, watched);
  // The slot must exist in both lists, as each is indexed below; the view has already been stored
  // by then.
  if (videoNo < 0 || static_cast<size_t>(videoNo) >= numberOfvideo.size() ||
      static_cast<size_t>(videoNo) >= watchVideoReward.size()) {
    Log::Error("WatchVideoStore: slot " + std::to_string(videoNo) + " has no required count or reward; counted only");
    return;
  }
  const size_t slot = static_cast<size_t>(videoNo);
  // At or above the target, not just equal: if 4 views are stored and the requirement is now 3,
  // the next video still pays.
  if (watched >= numberOfvideo[slot]) {
    if (RewardedAdPayout* holder = RewardedAdPayout::Find()) {
      holder->AddCoins(watchVideoReward[slot]);
    } else {
      Log::Error("WatchVideoStore: no coin holder to pay slot " + std::to_string(videoNo) + "'s " +
                 std::to_string(watchVideoReward[slot]) + " coins to");
    }
    SetWatchedVideo(videoNo, 0);
  }
  // Read back from the preferences so the label shows the count after a possible reset.
  SetText(watchedVideosCountText, slot, std::to_string(GetWatchedVideo(videoNo)));
}

// With 3 slots, ids 0 to 2 are offers; -1 and 3 are not.
bool WatchVideoStore::HasOffer(int32_t id) const { return id >= 0 && static_cast<size_t>(id) < SlotCount(); }

void WatchVideoStore::OpenWatchVideoStore() {
  if (GameObject* panel = storeInnerPanel.Get()) panel->SetActive(true);
}

void WatchVideoStore::BackButtonClick() {
  if (GameObject* panel = storeInnerPanel.Get()) panel->SetActive(false);
}

bool WatchVideoStore::IsInternetAvailable() { return ShowAdsController::IsInternetAvailable(); }

// Goes by the number of labels, so a label without a matching slot still shows its stored count.
void WatchVideoStore::UpdateWatchedVideosCountText() {
  for (size_t i = 0; i < watchedVideosCountText.size(); ++i) {
    SetText(watchedVideosCountText, i, std::to_string(GetWatchedVideo(static_cast<int32_t>(i))));
  }
}

void WatchVideoStore::UpdateTotalWatchedVideosCountText() {
  for (size_t i = 0; i < numberOfvideo.size(); ++i) SetText(TotalWatchVideoText, i, std::to_string(numberOfvideo[i]));
}

// A slot needs a required count and a reward and must lie under the cap, so the smallest of the
// three wins: 5 counts and 4 rewards give at most 4.
size_t WatchVideoStore::SlotCount() const {
  return std::min({numberOfvideo.size(), watchVideoReward.size(), static_cast<size_t>(kMaxSlots)});
}

}  // namespace tw
