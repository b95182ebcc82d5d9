/*
 * On every enable, settles which list to use and passes the show request through the
 * cross-promotion hub to that list's manager.
 */
#include "ads/ShowNativeChartboost.h"

#include "ads/ChartboostManager.h"
#include "ads/CustomCrossPromotionalReferenceContainer.h"
#include "platform/log/Log.h"

namespace tw {

TW_REGISTER_COMPONENT(ShowNativeChartboost);

void ShowNativeChartboost::Reflect(TypeBuilder<ShowNativeChartboost>& t) {
  t.Field("customPrmotionalListNo", &ShowNativeChartboost::customPrmotionalListNo)
      .Field("listNoToGo", &ShowNativeChartboost::listNoToGo);
}

void ShowNativeChartboost::OnEnable() {
  // With 5 here and listNoToGo at 1, list 1 stays in use.
  if (customPrmotionalListNo == 0 || customPrmotionalListNo == 1) listNoToGo = customPrmotionalListNo;
  CustomCrossPromotionalReferenceContainer* hub = CustomCrossPromotionalReferenceContainer::Instance();
  if (!hub) {
    Log::Warning("ShowNativeChartboost on '" + name() + "': no cross-promotion hub in the loaded scenes");
    return;
  }
  // A list without a manager shows nothing and logs nothing.
  if (ChartboostManager* manager = hub->Manager(listNoToGo)) manager->showchartBoost();
}

}  // namespace tw
