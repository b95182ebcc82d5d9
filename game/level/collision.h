#pragma once
// A crash into an object tagged "danger" ends the run: the crash is saved ("GameOver" =
// "Crashed", "Earning" = 0) and the scene "GameOver" replaces the open scenes. Main thread only.

#include "platform/runtime/Engine.h"

namespace tw {

class collision : public Component {
 public:
  static constexpr const char* kDangerTag = "danger";
  static constexpr const char* kGameOverScene = "GameOver";

  static void Reflect(TypeBuilder<collision>&) {}

  void OnCollisionEnter(const Collision& hit) override;

 private:
  Routine GameOverScene();
  bool loading_ = false;  // one crash, one load: later hits while it loads change nothing
};

}  // namespace tw
