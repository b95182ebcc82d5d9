/*
 * Sets one active state on a list of objects, with Show and Hide as argument-free forms of
 * SetTargetsActive.
 */
#include "game/flow/ObjectToggle.h"

namespace tw {

TW_REGISTER_COMPONENT(ObjectToggle);

void ObjectToggle::Reflect(TypeBuilder<ObjectToggle>& t) {
  t.Field("targets", &ObjectToggle::targets);
  t.Method("Show", &ObjectToggle::Show)
      .Method("Hide", &ObjectToggle::Hide)
      .Method("SetTargetsActive", &ObjectToggle::SetTargetsActive);
}

void ObjectToggle::Show() { SetTargetsActive(true); }
void ObjectToggle::Hide() { SetTargetsActive(false); }

void ObjectToggle::SetTargetsActive(bool active) {
  for (const Ref<GameObject>& target : targets) {
    // An entry that resolves to nothing is skipped and the rest still switch.
    if (GameObject* g = target.Get()) g->SetActive(active);
  }
}

}  // namespace tw
