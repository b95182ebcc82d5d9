/*
 * Books each stalk on trigger entry and leaves the visible effects to delayed calls made by name.
 * Access to the shared Sliderfilling goes through Bar, for the maximum set in Start and for the
 * progress added per stalk.
 */
#include "game/activities/WheetCutterManager.h"

#include "game/activities/Sliderfilling.h"
#include "platform/physics/Collider.h"

namespace tw {

TW_REGISTER_COMPONENT(WheetCutterManager);

void WheetCutterManager::Reflect(TypeBuilder<WheetCutterManager>& t) {
  t.Field("sliderValue", &WheetCutterManager::sliderValue).Field("WheetPartical", &WheetCutterManager::WheetPartical);
  t.Method("ShowGrain", &WheetCutterManager::ShowGrain).Method("HideGrain", &WheetCutterManager::HideGrain);
}

// Fills an empty reference on first use and keeps it, so the search is not repeated for each
// stalk.
Sliderfilling& WheetCutterManager::Bar() {
  if (!sliderValue) sliderValue = Ref<Sliderfilling>(Sliderfilling::Find());
  return *sliderValue;
}

void WheetCutterManager::Start() { Bar().MaxValue = kMaxValue; }

void WheetCutterManager::OnTriggerEnter(Collider& other) {
  if (!other.CompareTag("wheet")) return;
  Invoke("ShowGrain", kGrainOnDelay);
  engine().Destroy(&other.gameObject(), kStalkLife);
  ++stalksCut_;
  Bar().currentValue += kPerStalk;
}

void WheetCutterManager::OnTriggerExit(Collider& other) {
  // A lone stalk that comes in at 0 s and goes out at 0.1 s shows the grain from 2 s to 3.1 s.
  if (other.CompareTag("wheet")) Invoke("HideGrain", kGrainOffDelay);
}

void WheetCutterManager::ShowGrain() { WheetPartical->SetActive(true); }

void WheetCutterManager::HideGrain() { WheetPartical->SetActive(false); }

}  // namespace tw
