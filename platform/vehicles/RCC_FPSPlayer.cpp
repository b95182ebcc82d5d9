/*
 * Casts a ray forward from eye height each frame, remembers the vehicle it meets in `inSight_`,
 * and lets the button visibility and the entering both depend on that result. Cars and ships are
 * treated alike, since entering is only an "Act" message to the vehicle's object.
 */
#include "platform/vehicles/RCC_FPSPlayer.h"

#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicles/RCC_CarControllerV3.h"
#include "platform/vehicles/ShipController.h"

namespace tw {

void RCC_FPSPlayer::Reflect(TypeBuilder<RCC_FPSPlayer>& t) {
  t.Field("rayDistance", &RCC_FPSPlayer::rayDistance)
      .Field("eyeHeight", &RCC_FPSPlayer::eyeHeight)
      .Field("getIn", &RCC_FPSPlayer::getIn)
      .Field("getInButton", &RCC_FPSPlayer::getInButton);
  t.Method("GetIn", &RCC_FPSPlayer::GetIn);
}

namespace {
bool IsVehicle(const GameObject& g) {
  return g.GetComponent<RCC_CarControllerV3>() != nullptr || g.GetComponent<ShipController>() != nullptr;
}
}  // namespace

void RCC_FPSPlayer::Look() {
  inSight_.Reset();
  const Transform& t = transform();
  Vector3 eye = t.position() + Vector3::up() * eyeHeight;
  for (const RaycastHit& hit : Physics::RaycastAll(eye, t.forward(), rayDistance)) {
    GameObject& own = hit.collider->gameObject();
    if (own.transform().IsChildOf(t) || &own == &gameObject()) continue;  // the player's own colliders
    // The vehicle component sits on the collider's object or on its body's object.
    GameObject* candidate = &own;
    if (!IsVehicle(*candidate) && hit.rigidbody) candidate = &hit.rigidbody->gameObject();
    // The first hit that is not the player's own ends the search, vehicle or not, so an obstacle
    // listed ahead of a vehicle hides it.
    if (IsVehicle(*candidate)) inSight_ = candidate;
    return;
  }
}

bool RCC_FPSPlayer::GetIn() {
  // Looks again because a button may call this outside Update, when `inSight_` could be out of
  // date.
  Look();
  GameObject* vehicle = inSight_.Get();
  if (!vehicle) return false;
  // Cleared before the message goes out, so one request makes one attempt even if nothing handles
  // "Act".
  getIn = false;
  return vehicle->SendMessage("Act", EncodeObjectRef(&gameObject()));
}

void RCC_FPSPlayer::Update() {
  Look();
  if (GameObject* button = getInButton.Get(); button && button->activeSelf() != static_cast<bool>(inSight_)) {
    button->SetActive(static_cast<bool>(inSight_));
  }
  if (getIn && inSight_) GetIn();
}

void RCC_FPSPlayer::OnDisable() {
  // Seated in a vehicle (or put away): nothing in sight any more.
  inSight_.Reset();
  if (GameObject* button = getInButton.Get()) button->SetActive(false);
}

TW_REGISTER_COMPONENT(RCC_FPSPlayer);

}  // namespace tw
