#pragma once
// Shows a set of objects at level start and hides another; on "LevelNo" 0 the two sets swap
// back after 4 s.

#include <vector>

#include "platform/runtime/Engine.h"

namespace tw {

class DestroyObjects : public Component {
 public:
  std::vector<Ref<GameObject>> objects_to_destroy;  // shown at start
  std::vector<Ref<GameObject>> Showable;            // hidden at start
  Ref<GameObject> TrukOffable;                      // switched off at start

  static void Reflect(TypeBuilder<DestroyObjects>& t);
  void Start() override;
  // objects_to_destroy on, Showable off.
  void ShowStartSet();
  // objects_to_destroy off, Showable on.
  void Swap();
};

}  // namespace tw
