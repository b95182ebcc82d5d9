/*
 * Activates random picks from a list once, at start, using the engine's generator.
 */
#include "game/activities/CoinsToENable.h"

#include <random>

#include "platform/log/Log.h"

namespace tw {

TW_REGISTER_COMPONENT(CoinsToENable);

void CoinsToENable::Reflect(TypeBuilder<CoinsToENable>& t) {
  t.Field("coins", &CoinsToENable::coins).Field("coinsInOnelevel", &CoinsToENable::coinsInOnelevel);
}

void CoinsToENable::Start() {
  if (coins.empty()) {
    Log::Warning("CoinsToENable on '" + gameObject().name() + "': no collectables to show");
    return;
  }
  // Both bounds are inclusive; the empty-list return above keeps size() - 1 from wrapping.
  std::uniform_int_distribution<size_t> pick(0, coins.size() - 1);
  // Draws can repeat: indices 2, 0, 2 switch on only two objects. An empty reference also uses up
  // a draw.
  for (int i = 0; i < coinsInOnelevel; ++i) {
    Ref<GameObject>& coin = coins[pick(engine().random())];
    if (coin) coin->SetActive(true);
  }
}

}  // namespace tw
