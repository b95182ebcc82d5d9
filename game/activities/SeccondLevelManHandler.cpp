/*
 * Lets trigger events drive the sowing: entering and leaving a field run the same swap in opposite
 * directions, and staying in it adds to the `currentValue` of the Sliderfilling bar, which draws
 * itself from that number.
 */
#include "game/activities/SeccondLevelManHandler.h"

#include "game/activities/PlayTime.h"
#include "game/activities/Sliderfilling.h"
#include "platform/physics/Collider.h"
#include "platform/runtime/Input.h"

namespace tw {

TW_REGISTER_COMPONENT(SeccondLevelManHandler);

void SeccondLevelManHandler::Reflect(TypeBuilder<SeccondLevelManHandler>& t) {
  t.Field("MainPlayer", &SeccondLevelManHandler::MainPlayer)
      .Field("BeejWalaPlayer", &SeccondLevelManHandler::BeejWalaPlayer)
      .Field("sliderValue", &SeccondLevelManHandler::sliderValue);
}

void SeccondLevelManHandler::Start() { PlayTime::StartUnlessHeld(); }

void SeccondLevelManHandler::OnTriggerEnter(Collider& other) {
  if (other.CompareTag("field")) Swap(*MainPlayer, *BeejWalaPlayer);
}

void SeccondLevelManHandler::OnTriggerStay(Collider& other) {
  if (!other.CompareTag("field")) return;
  // Movement on either axis is enough, and its strength does not count. At 0.05 per step a bar
  // with the default maximum of 50 takes 1000 steps.
  if (Input::GetAxis("Horizontal") == 0.0f && Input::GetAxis("Vertical") == 0.0f) return;
  // The bar is looked up on first need and kept, so later steps skip the search.
  if (!sliderValue) sliderValue = Ref<Sliderfilling>(Sliderfilling::Find());
  sliderValue->currentValue += kPerStep;
}

void SeccondLevelManHandler::OnTriggerExit(Collider& other) {
  if (other.CompareTag("field")) Swap(*BeejWalaPlayer, *MainPlayer);
}

// The incoming model takes over the world pose of the outgoing one, so the farmer carries on from
// the same spot.
void SeccondLevelManHandler::Swap(GameObject& from, GameObject& to) {
  to.SetActive(true);
  to.transform().SetPositionAndRotation(from.transform().position(), from.transform().rotation());
  from.SetActive(false);
}

}  // namespace tw
