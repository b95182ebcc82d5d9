#pragma once
// Shows the coin balance between two fixed strings in up to two texts, refreshed by
// Data_Container::onCoinsUpdate while enabled. Main thread only.

#include <string>

#include "game/flow/Data_Container.h"
#include "platform/runtime/Engine.h"

namespace tw {

class Text;

class CoinsUpdater : public Component {
 public:
  Ref<Text> coinsText;             // plain text display
  Ref<Text> coinsText_TMP;         // rich text display
  std::string leftExtensionText;   // written before the number
  std::string rightExtensionText;  // written after the number

  static void Reflect(TypeBuilder<CoinsUpdater>& t);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  // Writes left + balance + right into each display that is set.
  void UpdateCoins();

 private:
  ScopedConnection coinsChanged_;  // the refresh, connected to the coin holder while enabled
};

}  // namespace tw
