#pragma once
// Shows the coin balance as a plain whole number, refreshed by Data_Container::onCoinsUpdate while
// enabled. Main thread only.

#include "game/flow/Data_Container.h"
#include "platform/runtime/Engine.h"

namespace tw {

class Text;

class UpdateCoinBar : public Component {
 public:
  Ref<Text> coinsText;  // where the balance is written

  static void Reflect(TypeBuilder<UpdateCoinBar>& t);

  void OnEnable() override;
  void OnDisable() override;
  // Writes the balance of the coin service into coinsText (when both exist).
  void UpdateCoins();

 private:
  ScopedConnection coinsChanged_;  // the refresh, connected to the coin holder while enabled
};

}  // namespace tw
