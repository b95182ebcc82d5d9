/*
 * Runs as one sequence on the trigger event and finishes a second later in Release. The entry step
 * switches the views, poses the vehicle picked by the `kAuto` preference and remembers it in
 * `placed_`, through which the delayed step finds it again.
 */
#include "game/activities/TRACTOR_LOCATION.h"

#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "util/PrefsKeys.h"

namespace tw {

TW_REGISTER_COMPONENT(TRACTOR_LOCATION);

void TRACTOR_LOCATION::Reflect(TypeBuilder<TRACTOR_LOCATION>& t) {
  t.Field("cam", &TRACTOR_LOCATION::cam)
      .Field("Map", &TRACTOR_LOCATION::Map)
      .Field("_Limos", &TRACTOR_LOCATION::_Limos)
      .Field("Location", &TRACTOR_LOCATION::Location)
      .Field("isCheck", &TRACTOR_LOCATION::isCheck);
  // Registers the name that the Invoke call passes as a string, so the two must be renamed
  // together.
  t.Method("Release", &TRACTOR_LOCATION::Release);
}

void TRACTOR_LOCATION::OnTriggerEnter(Collider& other) {
  if (!other.CompareTag("Player")) return;
  engine().prefs().SetFloat(PrefsKeys::kRace, 0.0f);
  isCheck = true;
  if (GameObject* c = cam.Get()) c->SetActive(true);
  if (GameObject* m = Map.Get()) m->SetActive(false);

  // A missing vehicle or pose ends the step here: the first two steps have taken effect.
  const int autoIndex = engine().prefs().GetInt(PrefsKeys::kAuto, 0);
  // The preference is used as a child index, so the order of the vehicles under `_Limos` matters;
  // with nothing stored it picks the first.
  Transform* vehicle = _Limos->transform().GetChild(autoIndex);
  if (!vehicle)
    throw MissingReferenceError("TRACTOR_LOCATION: no vehicle " + std::to_string(autoIndex) + " under " +
                                _Limos->name());
  vehicle->SetPositionAndRotation(Location->transform().position(), Location->transform().rotation());
  if (Rigidbody* body = vehicle->gameObject().GetComponent<Rigidbody>()) {
    // Only x and z are held. Height stays free, so the body can still settle vertically.
    body->constraints = RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezePositionZ;
  }
  // Kept so that Release frees this same vehicle even if the preference changes during the wait.
  placed_ = Ref<GameObject>(&vehicle->gameObject());

  // With the box off, a later contact with it cannot run the placement again.
  if (BoxCollider* box = GetComponent<BoxCollider>()) box->SetEnabled(false);
  if (Transform* parent = transform().parent()) {
    if (Transform* second = parent->GetChild(1)) second->gameObject().SetActive(true);
  }
  Invoke("Release", 1.0f);
}

void TRACTOR_LOCATION::Release() {
  // A vehicle that is gone by now is skipped. None drops all constraints and does not bring back
  // earlier ones.
  if (GameObject* v = placed_.Get()) {
    if (Rigidbody* body = v->GetComponent<Rigidbody>()) body->constraints = RigidbodyConstraints::None;
  }
}

}  // namespace tw
