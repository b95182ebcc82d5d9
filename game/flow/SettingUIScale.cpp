#include "game/flow/SettingUIScale.h"

#include "platform/log/Log.h"
#include "platform/ui/RectTransform.h"

namespace tw {

TW_REGISTER_COMPONENT(SettingUIScale);

namespace {
constexpr float kStep = 0.01f;
}

void SettingUIScale::Reflect(TypeBuilder<SettingUIScale>& t) {
  t.Field("_enabled", &SettingUIScale::_enabled)
      .Field("debugMode", &SettingUIScale::debugMode)
      .Field("objectToScale", &SettingUIScale::objectToScale)
      .Field("scaleType", &SettingUIScale::scaleType)
      .Field("referenceObjectTransform", &SettingUIScale::referenceObjectTransform);
}

float SettingUIScale::Nudge(ScaleType scaleType, Vector2 p, Vector2 r) {
  // Equal on either axis: the element has arrived on that axis and nothing changes.
  if (p.x == r.x || p.y == r.y) return 0.0f;
  bool right = p.x > r.x;
  bool above = p.y > r.y;
  if (scaleType == ScaleType::BottomLeft) return right && above ? kStep : -kStep;
  return !right && !above ? kStep : -kStep;
}

Vector2 SettingUIScale::PositionOf(const GameObject& object) const {
  if (const RectTransform* rect = object.GetComponent<RectTransform>(); rect && rect->canvas()) {
    // Screen rectangles have y down; the table compares with y up.
    Vector2 c = rect->ScreenRect().center();
    return {c.x, -c.y};
  }
  Vector3 p = object.transform().position();
  return {p.x, p.y};
}

void SettingUIScale::Update() {
  Vector2 own = PositionOf(gameObject());
  if (debugMode)
    Log::Error("SettingUIScale " + gameObject().name() + " position " + std::to_string(own.x) + ", " +
               std::to_string(own.y));
  if (!_enabled) return;
  GameObject* target = objectToScale.Get();
  GameObject* reference = referenceObjectTransform.Get();
  if (!target || !reference) return;
  float d = Nudge(scaleType, own, PositionOf(*reference));
  if (d == 0.0f) return;
  Vector3 s = target->transform().localScale();
  target->transform().SetLocalScale({s.x + d, s.y + d, s.z + d});
}

}  // namespace tw
