#include "game/flow/SettingUIScale.h"

#include "platform/log/Log.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScreenMetrics.h"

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
  const ScreenMetrics& screen = ScreenMetrics::Of(engine());
  if (screen.width() != screenWidth_ || screen.height() != screenHeight_) {
    screenWidth_ = screen.width();
    screenHeight_ = screen.height();
    settled_ = false;
    lastStep_ = 0.0f;
  }
  if (settled_) return;
  float d = Nudge(scaleType, own, PositionOf(*reference));
  if (d == 0.0f) return;
  // The table's strict comparisons never meet a float position exactly: once it has crossed the
  // reference the sign flips every frame. The first turn ends the nudging, the last step taken
  // being a shrink, so a grown element ends just inside its reference and a shrunk one stays so.
  if (lastStep_ != 0.0f && (d > 0.0f) != (lastStep_ > 0.0f)) {
    settled_ = true;
    if (d > 0.0f) return;
  }
  lastStep_ = d;
  Vector3 s = target->transform().localScale();
  target->transform().SetLocalScale({s.x + d, s.y + d, s.z + d});
}

}  // namespace tw
