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
      token_ = container->onCoinsUpdate.AddListener([self] {
        if (UpdateCoinBar* bar = self.Get()) bar->UpdateCoins();
      });
      subscribedTo_ = Ref<Data_Container>(container);
    }
  } catch (const std::exception& e) {
    Log::Error(std::string("UpdateCoinBar: enable failed: ") + e.what());
    throw;
  }
}

void UpdateCoinBar::OnDisable() {
  try {
    if (Data_Container* container = subscribedTo_.Get()) container->onCoinsUpdate.RemoveListener(token_);
    subscribedTo_.Reset();
    token_ = 0;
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
