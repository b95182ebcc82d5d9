#pragma once
// Per-level switch of the truck and trolleys, keyed on "LevelNo" (read at creation).

#include "platform/runtime/Engine.h"

namespace tw {

class TruckDisabling : public Component {
 public:
  Ref<GameObject> TrukOffable;
  Ref<GameObject> TrollyLevel7;
  Ref<GameObject> TrollyLevel8;
  Ref<GameObject> ParticaljooinntPoint;
  int levelno = 0;  // copy of "LevelNo"

  static void Reflect(TypeBuilder<TruckDisabling>& t);
  void Awake() override;
  void Start() override;
};

}  // namespace tw
