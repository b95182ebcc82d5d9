/*
 * Turns one Animator parameter into movement of a transform. Start finds the animator and saves
 * the rest pose; each Update eases a weight toward the parameter, advances the phase or angle, and
 * writes the rest pose plus an offset. Working from the saved pose avoids drift, but it also
 * overwrites other changes to the same local position or rotation while the motion runs.
 */
#include "platform/animation/AnimatorMotion.h"

#include <cmath>

#include "platform/animation/Animator.h"
#include "platform/log/Log.h"
#include "platform/runtime/Time.h"

namespace tw {

void AnimatorMotion::Reflect(TypeBuilder<AnimatorMotion>& t) {
  t.Field("parameter", &AnimatorMotion::parameter)
      .Field("target", &AnimatorMotion::target)
      .Field("axis", &AnimatorMotion::axis)
      .Field("amplitude", &AnimatorMotion::amplitude)
      .Field("speed", &AnimatorMotion::speed)
      .Field("mode", &AnimatorMotion::mode)
      .Field("blendTime", &AnimatorMotion::blendTime);
}

Transform* AnimatorMotion::Target() const {
  if (target.empty()) return &transform();
  return transform().Find(target);
}

void AnimatorMotion::Start() {
  animator_ = GetComponentInParent<Animator>();
  Transform* t = Target();
  if (!t) {
    Log::Warning("AnimatorMotion on '" + gameObject().Path() + "': no child '" + target + "' to move");
    return;
  }
  restPosition_ = t->localPosition();
  restRotation_ = t->localRotation();
  // Stays false when the target was missing at Start, and Update then does nothing even if the
  // child appears later.
  captured_ = true;
}

void AnimatorMotion::Update() {
  Animator* animator = animator_.Get();
  Transform* t = captured_ ? Target() : nullptr;
  // A switched-off animator holds its motions where they are (a model frozen in pose).
  if (!animator || !t || !animator->enabled()) return;
  float dt = Time::DeltaTime() * animator->speed;
  float rate = speed;

  float wanted = 0.0f;
  // A trigger lasts one second for Spin and one full cycle otherwise: speed 2 gives 0.5 seconds,
  // counted in time scaled by the animator's speed. The lower bound avoids dividing by zero.
  if (animator->ConsumeTrigger(parameter))
    triggerLeft_ = mode == MotionMode::Spin ? 1.0f : 1.0f / std::max(rate, 1e-3f);
  if (triggerLeft_ > 0.0f) {
    triggerLeft_ -= dt;
    wanted = 1.0f;
  } else {
    wanted = animator->Weight(parameter);
  }
  // Ease the weight so switching on and off never jumps.
  float step = blendTime > 0.0f ? dt / blendTime : 1e9f;
  weight_ = weight_ < wanted ? std::min(wanted, weight_ + step) : std::max(wanted, weight_ - step);

  Vector3 unitAxis = axis.normalized();
  if (unitAxis.sqrMagnitude() == 0.0f) unitAxis = Vector3::right();
  // The phase stands still at zero weight, so the next swing resumes from there.
  phase_ = std::fmod(phase_ + dt * rate * (weight_ > 0.0f ? 1.0f : 0.0f), 1.0f);
  switch (mode) {
    case MotionMode::Swing:
      t->SetLocalRotation(restRotation_ *
                          Quaternion::AngleAxis(amplitude * weight_ * std::sin(2.0f * Mathf::kPI * phase_), unitAxis));
      break;
    case MotionMode::Spin:
      // The angle accumulates, and the weight scales only the rate. At zero weight the target
      // therefore stops at its current angle.
      spin_ = std::fmod(spin_ + rate * weight_ * dt, 360.0f);
      t->SetLocalRotation(restRotation_ * Quaternion::AngleAxis(spin_, unitAxis));
      break;
    case MotionMode::Bob:
      t->SetLocalPosition(restPosition_ + unitAxis * (amplitude * weight_ * std::sin(2.0f * Mathf::kPI * phase_)));
      break;
  }
}

TW_REGISTER_COMPONENT(AnimatorMotion);

}  // namespace tw
