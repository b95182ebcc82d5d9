/*
 * Moves the walking farmer straight through his transform, once per physics step. Both inputs are
 * scaled by the step length, and whether either result is non-zero also drives the animator and
 * the dust.
 */
#include "game/activities/FarmerMovement.h"

#include "game/activities/PlayTime.h"
#include "platform/animation/Animator.h"
#include "platform/runtime/Input.h"
#include "platform/runtime/Time.h"

namespace tw {

TW_REGISTER_COMPONENT(FarmerMovement);

void FarmerMovement::Reflect(TypeBuilder<FarmerMovement>& t) {
  t.Field("ForwardSpeed", &FarmerMovement::ForwardSpeed)
      .Field("RotationSpeed", &FarmerMovement::RotationSpeed)
      .Field("anim", &FarmerMovement::anim)
      .Field("particle", &FarmerMovement::particle);
}

void FarmerMovement::Start() { PlayTime::StartUnlessHeld(); }

void FarmerMovement::FixedUpdate() {
  const float dt = Time::FixedDeltaTime();
  // Degrees for this step: full input at 120 degrees per second over a 0.02 s step gives 2.4.
  const float turn = Input::GetAxis("Horizontal") * dt * RotationSpeed;
  const float move = Input::GetAxis("Vertical") * dt * ForwardSpeed;
  const bool moving = turn != 0.0f || move != 0.0f;
  // The model and the dust are dressing: a farmer without them still walks.
  if (Animator* a = anim.Get()) a->SetEnabled(moving);
  if (GameObject* dust = particle.Get()) dust->SetActive(moving);
  // Turning comes first, so the step that follows, taken in his own space, already goes along the
  // new heading.
  transform().Rotate(Vector3::up(), turn, Space::Self);
  transform().Translate(Vector3::forward() * move, Space::Self);
}

}  // namespace tw
