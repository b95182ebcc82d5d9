#include "game/flow/UpdateCoinBar.h"

#include <exception>
#include <string>

#include "platform/log/Log.h"
#include "platform/ui/Text.h"

namespace tw {

TW_REGISTER_COMPONENT(UpdateCoinBar);

void UpdateCoinBar::Reflect(TypeBuilder<UpdateCoinBar>& t) {
  t.Field("coinsText", &UpdateCoinBar::coinsText);
  t.Method("UpdateCoins", &UpdateCoinBar::UpdateCoins);
}

void UpdateCoinBar::OnEnable() {
  try {
    UpdateCoins();
    if (Data_Container* container = Data_Container::Instance()) {
      // The listener holds a handle, not `this`: a display destroyed without its disable step
      // (never the case in the runtime, but cheap to guard) leaves a listener that does nothing.
      Ref<UpdateCoinBar> self(this);
      coinsChanged_ = container->onCoinsUpdate.Connect([self] {
        if (UpdateCoinBar* bar = self.Get()) bar->UpdateCoins();
      });
    }
  } catch (const std::exception& e) {
    Log::Error(std::string("UpdateCoinBar: enable failed: ") + e.what());
    throw;
  }
}

void UpdateCoinBar::OnDisable() {
  try {
    coinsChanged_.Disconnect();
  } catch (const std::exception& e) {
    Log::Error(std::string("UpdateCoinBar: disable failed: ") + e.what());
    throw;
  }
}

void UpdateCoinBar::UpdateCoins() {
  try {
    Text* text = coinsText.Get();
    Data_Container* container = Data_Container::Instance();
    if (text && container) text->text = std::to_string(container->Coins());
  } catch (const std::exception& e) {
    Log::Error(std::string("UpdateCoinBar: refresh failed: ") + e.what());
    throw;
  }
}

}  // namespace tw
