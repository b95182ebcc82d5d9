#include "game/flow/CoinsUpdater.h"

#include <exception>
#include <string>

#include "platform/ui/Text.h"
#include "util/TarnisDebugExtensions.h"

namespace tw {

TW_REGISTER_COMPONENT(CoinsUpdater);

void CoinsUpdater::Reflect(TypeBuilder<CoinsUpdater>& t) {
  t.Field("coinsText", &CoinsUpdater::coinsText)
      .Field("coinsText_TMP", &CoinsUpdater::coinsText_TMP)
      .Field("leftExtensionText", &CoinsUpdater::leftExtensionText)
      .Field("rightExtensionText", &CoinsUpdater::rightExtensionText);
  t.Method("UpdateCoins", &CoinsUpdater::UpdateCoins);
}

void CoinsUpdater::Awake() {
  // Plain and rich text are one component type here, so only an unset plain display is taken
  // from the children: filling the rich one from the same search would overwrite whichever other
  // label comes first (a caption, say) with the balance.
  if (!coinsText && !coinsText_TMP) coinsText = Ref<Text>(gameObject().GetComponentInChildren<Text>(true));
}

void CoinsUpdater::OnEnable() {
  try {
    UpdateCoins();
    if (Data_Container* container = Data_Container::Instance()) {
      Ref<CoinsUpdater> self(this);
      coinsChanged_ = container->onCoinsUpdate.Connect([self] {
        if (CoinsUpdater* updater = self.Get()) updater->UpdateCoins();
      });
    }
  } catch (const std::exception& e) {
    TarnisDebugExtensions::LogError(std::string("CoinsUpdater: enable failed: ") + e.what(), &gameObject(), false);
    throw;
  }
}

void CoinsUpdater::OnDisable() {
  try {
    coinsChanged_.Disconnect();
  } catch (const std::exception& e) {
    TarnisDebugExtensions::LogError(std::string("CoinsUpdater: disable failed: ") + e.what(), &gameObject(), false);
    throw;
  }
}

void CoinsUpdater::UpdateCoins() {
  try {
    Data_Container* container = Data_Container::Instance();
    if (!container) return;
    const std::string shown = leftExtensionText + std::to_string(container->Coins()) + rightExtensionText;
    if (Text* text = coinsText.Get()) text->text = shown;
    if (Text* text = coinsText_TMP.Get()) text->text = shown;
  } catch (const std::exception& e) {
    TarnisDebugExtensions::LogError(std::string("CoinsUpdater: refresh failed: ") + e.what(), &gameObject(), false);
    throw;
  }
}

}  // namespace tw
