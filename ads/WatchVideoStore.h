#pragma once
// The rewarded-video store: a panel of slots, each needing a number of watched rewarded videos and
// then paying its coins, after which its count starts again from 0. Counts are saved under
// "GetWatchVideo" + slot. Videos are asked of the facade; the coin holder's reward hand-off credits
// them back here. Single instance (Singleton); main thread only.

#include <cstdint>
#include <vector>

#include "util/Singleton.h"

namespace tw {

class Text;

class WatchVideoStore : public Singleton<WatchVideoStore> {
 public:
  // Slots beyond this are ignored (logged): a slot's number is its reward id, and the ids 999 and
  // 9999 belong to the coin rewards.
  static constexpr int32_t kMaxSlots = 999;

  std::vector<int32_t> numberOfvideo;             // videos to watch for each slot's reward
  std::vector<int32_t> watchVideoReward;          // coins each slot pays
  std::vector<Ref<Text>> watchedVideosCountText;  // each slot's current watched count
  std::vector<Ref<Text>> TotalWatchVideoText;     // each slot's required count
  std::vector<Ref<Text>> rewardTextWatchVideo;    // each slot's reward caption
  Ref<GameObject> storeInnerPanel;                // the store panel
  Ref<GameObject> erroPanel;                      // shown when a video is asked for offline

  static void Reflect(TypeBuilder<WatchVideoStore>& t);

  void Start() override;

  // The slot's saved count (default 0) / saves it.
  static int32_t GetWatchedVideo(int32_t i);
  static void SetWatchedVideo(int32_t videoNo, int32_t value);

  // Button handler: a video for `value`'s slot, or the error panel without internet.
  void WatchVideoBtnClicked(int32_t value);
  // With internet: the reward id for the hand-off, then the facade's rewarded request (MAX first).
  void ShowRewardedAd(int32_t rewardedAdId);
  // One watched video for slot `videoNo`: counts it, pays the slot at its required count.
  void WatchVideoSuccess(int32_t videoNo);
  // Whether `id` names one of the slots.
  bool HasOffer(int32_t id) const;
  void OpenWatchVideoStore();
  void BackButtonClick();
  static bool IsInternetAvailable();

 private:
  void UpdateWatchedVideosCountText();
  void UpdateTotalWatchedVideosCountText();
  // The number of slots the scene defines, capped at kMaxSlots.
  size_t SlotCount() const;
};

}  // namespace tw
