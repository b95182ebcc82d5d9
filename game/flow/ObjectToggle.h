#pragma once
// Switches a list of objects on or off: what a scene's buttons use to open a panel or start an
// (inactive) scene loader.

#include <vector>

#include "platform/runtime/Engine.h"

namespace tw {

class ObjectToggle : public Component {
 public:
  std::vector<Ref<GameObject>> targets;

  static void Reflect(TypeBuilder<ObjectToggle>& t);
  void Show();
  void Hide();
  void SetTargetsActive(bool active);
};

}  // namespace tw
