#pragma once
// Moves objects to a local position over a duration with an ease curve, the way the menu
// animations need it: a UI element (one with a RectTransform) moves its anchored position, which
// is what places it on screen; any other object moves its transform's local position. A new
// motion of an object replaces the one it had. Stepped in game time every frame before the update
// hooks. One per engine (GetService); main thread only.

#include <vector>

#include "platform/animation/EaseType.h"
#include "platform/math/Vector3.h"
#include "platform/runtime/Engine.h"

namespace tw {

class UiTween : public EngineService, public EngineSystem {
 public:
  explicit UiTween(Engine& engine);
  ~UiTween() override;
  static UiTween& Of(Engine& engine) { return engine.GetService<UiTween>(); }

  // Starts moving `target` to `to` (z is ignored for UI elements) over `seconds` of game time.
  void MoveLocal(GameObject& target, Vector3 to, float seconds, EaseType ease);
  // Whether `target` has a motion in progress.
  bool IsMoving(const GameObject& target) const;
  // The position the motions drive: anchored position (z 0) for UI elements, else local position.
  static Vector3 LocalPositionOf(const GameObject& object);

  void PollInput() override;

 private:
  struct Motion {
    Ref<GameObject> object;
    Vector3 from;
    Vector3 to;
    float duration = 0.0f;
    float elapsed = 0.0f;
    EaseType ease = EaseType::Linear;
  };
  static void Write(GameObject& object, Vector3 value);

  Engine& engine_;
  std::vector<Motion> motions_;
};

}  // namespace tw
