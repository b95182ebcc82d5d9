/*
 * Reads the flag only on enabling, so a later change of it takes effect at the next enabling.
 */
#include "ads/ShouldGamePlayNativeBeShown.h"

#include "ads/ShowAdsController.h"
#include "platform/log/Log.h"

namespace tw {

TW_REGISTER_COMPONENT(ShouldGamePlayNativeBeShown);

void ShouldGamePlayNativeBeShown::Reflect(TypeBuilder<ShouldGamePlayNativeBeShown>& t) {
  t.Field("customGamePlayNativePanel", &ShouldGamePlayNativeBeShown::customGamePlayNativePanel)
      .Method("HideIcons", &ShouldGamePlayNativeBeShown::HideIcons);
}

void ShouldGamePlayNativeBeShown::OnEnable() {
  if (!customGamePlayNativePanel) {
    Log::Warning("ShouldGamePlayNativeBeShown on '" + name() + "': no panel set");
    return;
  }
  // Without a facade the switch reads as off: no cross-promotion is shown.
  const ShowAdsController* facade = ShowAdsController::Instance();
  // Called with false as well, so a panel left active is switched off when the flag is off.
  customGamePlayNativePanel->SetActive(facade && facade->showCustomNativeAdsFlag);
}

// Lasts until the next OnEnable, which reads the flag again.
void ShouldGamePlayNativeBeShown::HideIcons() {
  if (customGamePlayNativePanel) customGamePlayNativePanel->SetActive(false);
}

}  // namespace tw
