/*
 * Keeps a level's "current / max" target text and sets the initial state of its checkpoints. Start
 * takes the maximum from the child count, and UpdateTargetCount then raises the current count and
 * redraws.
 */
#include "game/level/checkPoints.h"

#include "platform/log/Log.h"

namespace tw {

TW_REGISTER_COMPONENT(checkPoints);

void checkPoints::Reflect(TypeBuilder<checkPoints>& t) {
  t.Field("CheckPoints", &checkPoints::CheckPoints)
      .Field("CheckPointTarget", &checkPoints::CheckPointTarget)
      .Field("currentTargetCount", &checkPoints::currentTargetCount)
      .Field("maxTargetCount", &checkPoints::maxTargetCount)
      .Field("TargetText", &checkPoints::TargetText);
  t.Method("UpdateTargetCount", &checkPoints::UpdateTargetCount);
}

void checkPoints::Start() {
  if (GameObject* target = CheckPointTarget.Get()) target->SetActive(true);
  // Must come before ShowCount, which prints it. It counts child objects, not entries of
  // `CheckPoints`.
  maxTargetCount = transform().childCount();
  Log::Info("max target cont is" + std::to_string(maxTargetCount));
  ShowCount();
  for (size_t k = 0; k < CheckPoints.size(); ++k) {
    GameObject* point = CheckPoints[k].Get();
    if (!point) continue;
    if (k == 0) Log::Info("Checkpoint is true" + point->name());
    // Only index 0 is switched on; if that entry is empty it is skipped, and no later one takes
    // its place.
    point->SetActive(k == 0);
  }
}

void checkPoints::UpdateTargetCount() {
  ++currentTargetCount;
  ShowCount();
}

void checkPoints::ShowCount() {
  if (Text* text = TargetText.Get())
    text->text = std::to_string(currentTargetCount) + " / " + std::to_string(maxTargetCount);
}

}  // namespace tw
