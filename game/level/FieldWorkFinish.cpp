/*
 * Polls the field bar each frame and, the first time it reads full, shows the finish trigger, aims
 * the route arrow at it and rewrites the hint.
 */
#include "game/level/FieldWorkFinish.h"

#include "game/activities/Sliderfilling.h"
#include "game/activities/lookAtPointer.h"
#include "platform/log/Log.h"
#include "platform/ui/Text.h"

namespace tw {

TW_REGISTER_COMPONENT(FieldWorkFinish);

void FieldWorkFinish::Reflect(TypeBuilder<FieldWorkFinish>& t) {
  t.Field("bar", &FieldWorkFinish::bar)
      .Field("Finish", &FieldWorkFinish::Finish)
      .Field("Hint", &FieldWorkFinish::Hint)
      .Field("DoneText", &FieldWorkFinish::DoneText)
      .Field("opened", &FieldWorkFinish::opened);
}

void FieldWorkFinish::Update() {
  if (opened) return;
  // Retried every frame while empty, so the bar may arrive after this component.
  if (!bar) bar = Ref<Sliderfilling>(Sliderfilling::Find());
  if (const Sliderfilling* b = bar.Get(); b && b->full()) Open();
}

void FieldWorkFinish::Open() {
  // Set first: Update returns early from then on, so the finish opens once.
  opened = true;
  Log::Info("FieldWorkFinish: the field bar is full; the finish opens");
  Finish->SetActive(true);
  if (auto* arrow = engine().FindObjectOfType<lookAtPointer>()) arrow->target = Finish;
  if (Text* hint = Hint.Get()) {
    hint->text = DoneText;
    hint->gameObject().SetActive(true);
  }
}

}  // namespace tw
