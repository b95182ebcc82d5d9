#pragma once
// Tweens of a transform's local position, scale or rotation towards a target over a duration,
// stepped every frame before the update hooks. A tween whose object is destroyed ends silently.
// One per engine (GetService); main thread only.

#include <cstdint>
#include <vector>

#include "platform/animation/TweenOptions.h"
#include "platform/math/Vector3.h"
#include "platform/runtime/Engine.h"

namespace tw {

class Tween : public EngineService, public EngineSystem {
 public:
  using Handle = uint64_t;  // 0 is never a tween

  explicit Tween(Engine& engine);
  ~Tween() override;
  static Tween& Of(Engine& engine) { return engine.GetService<Tween>(); }

  Handle MoveLocal(Transform& target, Vector3 to, float duration, TweenOptions options = {});
  Handle ScaleTo(Transform& target, Vector3 to, float duration, TweenOptions options = {});
  // Local Euler degrees; each axis turns the short way round.
  Handle RotateLocal(Transform& target, Vector3 eulerTo, float duration, TweenOptions options = {});
  void Cancel(Handle handle);
  // Ends every tween of `target` where it is.
  void CancelAll(const Transform& target);
  bool IsRunning(Handle handle) const;
  size_t activeCount() const { return tweens_.size(); }

  void PollInput() override;

 private:
  enum class Property { Position, Scale, Rotation };
  struct Entry {
    Handle id = 0;
    Ref<GameObject> object;
    Property property = Property::Position;
    Vector3 from;
    Vector3 to;
    float duration = 0.0f;
    float elapsed = 0.0f;
    bool started = false;
    TweenOptions options;
  };
  Handle Add(Transform& target, Property property, Vector3 to, float duration, TweenOptions options);
  static Vector3 Read(const Transform& t, Property p);
  static void Write(Transform& t, Property p, Vector3 v);

  Engine& engine_;
  Handle nextId_ = 1;
  std::vector<Entry> tweens_;
};

}  // namespace tw
