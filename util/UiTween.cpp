/*
 * Keeps a list of running motions, at most one per target object, and advances them together in
 * PollInput. MoveLocal only records the start, goal and duration, so nothing shifts until the next
 * step. Reading and writing a position go through LocalPositionOf and Write, which must choose the
 * same coordinate for an object or a motion would start from the wrong place.
 */
#include "util/UiTween.h"

#include <algorithm>

#include "platform/animation/Ease.h"
#include "platform/ui/RectTransform.h"

namespace tw {

UiTween::UiTween(Engine& engine) : engine_(engine) { engine_.AddSystem(this); }

UiTween::~UiTween() { engine_.RemoveSystem(this); }

void UiTween::MoveLocal(GameObject& target, Vector3 to, float seconds, EaseType ease) {
  // Two motions pulling one object to different places would fight; the newer one wins, starting
  // from wherever the older one left it.
  std::erase_if(motions_, [&](const Motion& m) { return m.object.Get() == &target; });
  Motion m;
  m.object = Ref<GameObject>(&target);
  m.from = LocalPositionOf(target);
  m.to = to;
  // A negative duration becomes zero, which PollInput treats as already complete, so the motion
  // ends on its next step.
  m.duration = std::max(0.0f, seconds);
  m.ease = ease;
  motions_.push_back(m);
}

bool UiTween::IsMoving(const GameObject& target) const {
  return std::any_of(motions_.begin(), motions_.end(), [&](const Motion& m) { return m.object.Get() == &target; });
}

Vector3 UiTween::LocalPositionOf(const GameObject& object) {
  if (const auto* rect = object.GetComponent<RectTransform>())
    return {rect->anchoredPosition.x, rect->anchoredPosition.y, 0.0f};
  return object.transform().localPosition();
}

void UiTween::Write(GameObject& object, Vector3 value) {
  if (auto* rect = object.GetComponent<RectTransform>()) {
    rect->anchoredPosition = {value.x, value.y};
  } else {
    object.transform().SetLocalPosition(value);
  }
}

void UiTween::PollInput() {
  const float dt = static_cast<float>(engine_.time().deltaTime);
  for (auto it = motions_.begin(); it != motions_.end();) {
    GameObject* object = it->object.Get();
    if (!object) {
      it = motions_.erase(it);
      continue;
    }
    it->elapsed += dt;
    // The cap keeps a late frame from overshooting: with a duration of 0.5 and steps of 0.2,
    // progress is 0.4, 0.8, then 1 instead of 1.2.
    const float progress = it->duration > 0.0f ? std::min(1.0f, it->elapsed / it->duration) : 1.0f;
    Vector3 v;
    for (int i = 0; i < 3; ++i) v[i] = Ease::Evaluate(it->ease, it->from[i], it->to[i], progress);
    Write(*object, v);
    it = progress >= 1.0f ? motions_.erase(it) : it + 1;
  }
}

}  // namespace tw
