/*
 * Looks up cross-promotion parts by list number and opens the full panel for a list. Feed and
 * Manager share one checked lookup that logs and returns null on a miss, so callers need only test
 * the pointer. ShowCustomNativePanel hands the list number to the panel and its trigger before it
 * activates them.
 */
#include "ads/CustomCrossPromotionalReferenceContainer.h"

#include "ads/ChartboostManager.h"
#include "ads/CustomNativeAdvanceAdAutoLoader.h"
#include "ads/JsonParsing.h"
#include "ads/ShowNativeChartboost.h"
#include "platform/log/Log.h"

namespace tw {

TW_REGISTER_COMPONENT(CustomCrossPromotionalReferenceContainer);

void CustomCrossPromotionalReferenceContainer::Reflect(TypeBuilder<CustomCrossPromotionalReferenceContainer>& t) {
  Singleton::Reflect(t);
  t.Field("jsonParsersArray", &CustomCrossPromotionalReferenceContainer::jsonParsersArray)
      .Field("chartboostManagersArray", &CustomCrossPromotionalReferenceContainer::chartboostManagersArray)
      .Field("customNativeAdvanceAdAutoLoader",
             &CustomCrossPromotionalReferenceContainer::customNativeAdvanceAdAutoLoader)
      .Field("showNativeChartboostScript", &CustomCrossPromotionalReferenceContainer::showNativeChartboostScript)
      .Method("ShowCustomNativePanel", &CustomCrossPromotionalReferenceContainer::ShowCustomNativePanel);
}

namespace {
// Entry `listNo` of `list`, or null (logged) when it is out of range or gone.
template <class T>
T* ByList(const std::vector<Ref<T>>& list, int32_t listNo, const char* what) {
  // The sign is tested before the cast to size_t, where a negative number would turn into a huge
  // index. With two entries, 0 and 1 reach the array, while -1 and 2 give null.
  T* found =
      listNo >= 0 && listNo < static_cast<int32_t>(list.size()) ? list[static_cast<size_t>(listNo)].Get() : nullptr;
  if (!found)
    Log::Error("CustomCrossPromotionalReferenceContainer: no " + std::string(what) + " for list " +
               std::to_string(listNo));
  return found;
}
}  // namespace

JsonParsing* CustomCrossPromotionalReferenceContainer::Feed(int32_t listNo) const {
  return ByList(jsonParsersArray, listNo, "feed");
}

ChartboostManager* CustomCrossPromotionalReferenceContainer::Manager(int32_t listNo) const {
  return ByList(chartboostManagersArray, listNo, "promotional-interstitial manager");
}

void CustomCrossPromotionalReferenceContainer::ShowCustomNativePanel(int32_t customPrmotionalListNo) {
  CustomNativeAdvanceAdAutoLoader* panel = customNativeAdvanceAdAutoLoader.Get();
  if (!panel) {
    Log::Error("CustomCrossPromotionalReferenceContainer: no full cross-promotion panel to show");
    return;
  }
  // Written before the panel is activated, because its OnEnable reads this number to choose the
  // feed.
  panel->customPrmotionalListNo = customPrmotionalListNo;
  // The search includes inactive objects because the trigger may still be switched off at this
  // point.
  if (!showNativeChartboostScript) {
    showNativeChartboostScript = panel->GetComponentInChildren<ShowNativeChartboost>(/*includeInactive=*/true);
  }
  if (ShowNativeChartboost* trigger = showNativeChartboostScript.Get()) {
    trigger->customPrmotionalListNo = customPrmotionalListNo;
    trigger->gameObject().SetActive(true);
  }
  // The panel goes last, so both list numbers are set and the trigger is switched on before it
  // opens.
  panel->gameObject().SetActive(true);
}

}  // namespace tw
