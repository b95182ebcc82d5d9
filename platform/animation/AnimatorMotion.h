#pragma once
// A procedural motion driven by one Animator parameter: swings, spins or bobs a child transform
// (or this one) while the parameter is on, scaled by float parameters ("Blend"), easing back to
// the rest pose when it goes off. A trigger parameter plays one cycle. While the Animator is
// switched off the motion holds where it is.

#include <string>

#include "platform/math/Quaternion.h"
#include "platform/runtime/Component.h"

namespace tw {

class Animator;

enum class MotionMode { Swing = 0, Spin = 1, Bob = 2 };

class AnimatorMotion : public Component {
 public:
  std::string parameter;           // the Animator parameter that switches the motion
  std::string target;              // child path below this object; empty moves this object
  Vector3 axis{1.0f, 0.0f, 0.0f};  // local axis of the swing, spin or bob
  float amplitude = 20.0f;         // degrees (swing) or metres (bob)
  float speed = 1.0f;              // cycles per second (swing, bob) or degrees per second (spin)
  MotionMode mode = MotionMode::Swing;
  float blendTime = 0.2f;  // seconds to reach full weight or rest

  static void Reflect(TypeBuilder<AnimatorMotion>& t);
  // Current weight of the motion, 0..(parameter value).
  float weight() const { return weight_; }
  void Start() override;
  void Update() override;

 private:
  Transform* Target() const;
  Ref<Animator> animator_;
  Vector3 restPosition_;
  Quaternion restRotation_;
  bool captured_ = false;
  float phase_ = 0.0f;  // cycles
  float spin_ = 0.0f;   // degrees
  float weight_ = 0.0f;
  float triggerLeft_ = 0.0f;  // seconds of a triggered cycle still to play
};

}  // namespace tw
