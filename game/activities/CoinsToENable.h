#pragma once
// At level start switches on a random choice of the level's collectables: `coinsInOnelevel`
// uniform draws with repeats, so between 1 and that many distinct ones show. Main thread only.

#include <vector>

#include "platform/runtime/Engine.h"

namespace tw {

class CoinsToENable : public Component {
 public:
  std::vector<Ref<GameObject>> coins;  // the collectables, all inactive at first
  int coinsInOnelevel = 10;            // number of random draws

  static void Reflect(TypeBuilder<CoinsToENable>& t);
  void Start() override;
};

}  // namespace tw
