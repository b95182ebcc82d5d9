/*
 * Switches two lists of objects against each other: ShowStartSet and Swap are mirror images built
 * on SetAll, and Start picks which of them runs again later through Invoke.
 */
#include "game/activities/DestroyObjects.h"

#include "util/PrefsKeys.h"

namespace tw {

TW_REGISTER_COMPONENT(DestroyObjects);

void DestroyObjects::Reflect(TypeBuilder<DestroyObjects>& t) {
  t.Field("objects_to_destroy", &DestroyObjects::objects_to_destroy)
      .Field("Showable", &DestroyObjects::Showable)
      .Field("TrukOffable", &DestroyObjects::TrukOffable);
  t.Method("ShowStartSet", &DestroyObjects::ShowStartSet).Method("Swap", &DestroyObjects::Swap);
}

namespace {
void SetAll(const std::vector<Ref<GameObject>>& list, bool active) {
  for (const Ref<GameObject>& o : list) {
    // An empty reference is skipped, so a gap in either list does not stop the rest.
    if (GameObject* g = o.Get()) g->SetActive(active);
  }
}
}  // namespace

void DestroyObjects::Start() {
  if (GameObject* truck = TrukOffable.Get()) truck->SetActive(false);
  ShowStartSet();
  // A store without the key reads as 0 and so also gets the swap.
  if (engine().prefs().GetInt(PrefsKeys::kLevelNo, 0) == 0) Invoke("Swap", 4.0f);
  else Invoke("ShowStartSet", 0.0f);
}

void DestroyObjects::ShowStartSet() {
  SetAll(objects_to_destroy, true);
  SetAll(Showable, false);
}

void DestroyObjects::Swap() {
  SetAll(objects_to_destroy, false);
  SetAll(Showable, true);
}

}  // namespace tw
