#pragma once
// The cross-promotion hub: holds the feeds (JsonParsing) and the promotional-interstitial managers
// (ChartboostManager) by list number, and opens the full cross-promotion panel for a list. Single
// instance (Singleton) on a surviving object of "Menu", with the feeds, the managers and the panels
// below it. Main thread only.

#include <cstdint>
#include <vector>

#include "util/Singleton.h"

namespace tw {

class ChartboostManager;
class CustomNativeAdvanceAdAutoLoader;
class JsonParsing;
class ShowNativeChartboost;

class CustomCrossPromotionalReferenceContainer : public Singleton<CustomCrossPromotionalReferenceContainer> {
 public:
  // Feeds by list number.
  std::vector<Ref<JsonParsing>> jsonParsersArray;
  // Promotional-interstitial managers by list number.
  std::vector<Ref<ChartboostManager>> chartboostManagersArray;
  // The full panel.
  Ref<CustomNativeAdvanceAdAutoLoader> customNativeAdvanceAdAutoLoader;
  // The promotional-interstitial trigger inside the full panel; found and remembered on first use.
  Ref<ShowNativeChartboost> showNativeChartboostScript;

  static void Reflect(TypeBuilder<CustomCrossPromotionalReferenceContainer>& t);

  // Opens the full panel (and, through its trigger, the promotional interstitial) for list `customPrmotionalListNo`.
  void ShowCustomNativePanel(int32_t customPrmotionalListNo);

  // The feed / manager of list `listNo`, or null (logged) when the hub has none for it.
  JsonParsing* Feed(int32_t listNo) const;
  ChartboostManager* Manager(int32_t listNo) const;
};

}  // namespace tw
