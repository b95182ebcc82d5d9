/*
 * Turns a throttle and steer wish into touches held on whichever boat controls are shown. Drive
 * finds the controls, lets the beat decide whether each wish is on in this frame, and hands the
 * result to Hold, which sends pointer events only when a thumb has to change. Each thumb keeps its
 * control and lever value between calls, so a touch stays down until a later Drive or Release
 * lifts it.
 */
#include "app/BoatHands.h"

#include <cmath>

#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"

namespace tw {
namespace {

constexpr double kBeatSeconds = 0.3;     // a part throttle or helm is held for its share of this
constexpr float kLeverThrow = 0.9f;      // how far a lever is pushed (beyond its dead zone of 0.2)
constexpr float kSteerDeadband = 0.08f;  // helm wishes below this are none

const char* const kPedals = "GameplayHUD/Canvas/DriveControls/Controls";

bool Shown(const Ref<GameObject>& object) { return object && object->activeInHierarchy(); }

// The screen point of a lever's value v (-1..1) along its slider; its centre for anything else.
Vector2 PointOn(GameObject& control, float v) {
  auto* rect = control.GetComponent<RectTransform>();
  if (!rect) return {};
  const Rect r = rect->ScreenRect();
  auto* slider = control.GetComponent<Slider>();
  if (!slider) return r.center();
  // On a slider from -1 to 1, a v of 0.9 gives t = 0.95, a point 95% of the way along.
  float t = (v - slider->minValue) / (slider->maxValue - slider->minValue);
  switch (slider->direction) {
    case SliderDirection::LeftToRight:
      return {r.x + t * r.width, r.center().y};
    case SliderDirection::RightToLeft:
      return {r.xMax() - t * r.width, r.center().y};
    case SliderDirection::BottomToTop:
      // Screen y grows downwards here, so the low end of this slider is at yMax.
      return {r.center().x, r.yMax() - t * r.height};
    case SliderDirection::TopToBottom:
      return {r.center().x, r.y + t * r.height};
  }
  return r.center();
}

}  // namespace

void BoatHands::FindControls() {
  // Searches again only while neither control is shown, which picks up the next level's set once
  // the old one is gone.
  if (Shown(throttleLever_) || Shown(ahead_)) return;
  throttleLever_ = engine_.Find("ThrottleLever");
  helmLever_ = engine_.Find("HelmLever");
  if (Shown(throttleLever_)) {
    controls_ = "levers";
    return;
  }
  const std::string pedals = kPedals;
  ahead_ = engine_.Find(pedals + "/Up");
  astern_ = engine_.Find(pedals + "/Down");
  port_ = engine_.Find(pedals + "/Left");
  starboard_ = engine_.Find(pedals + "/Right");
  if (Shown(ahead_)) controls_ = "pedals";
}

bool BoatHands::OnBeat(float duty) const {
  if (duty >= 0.999f) return true;
  if (duty <= 0.001f) return false;
  // At game time 0.4 the phase is 0.1 / 0.3, about 0.33, so a duty of 0.35 is on and one of 0.3 is
  // off.
  const double phase = std::fmod(engine_.time().time, kBeatSeconds) / kBeatSeconds;
  return phase < duty;
}

void BoatHands::Hold(Thumb& thumb, GameObject* control, float value) {
  EventSystem& ui = EventSystem::Of(engine_);
  GameObject* held = thumb.held.Get();
  if (held && held != control) {
    // The lift happens where the thumb last was, and before any new press, because one pointer
    // holds one control at a time.
    ui.PointerUp(PointOn(*held, thumb.value), thumb.pointer);
    thumb.held.Reset();
    held = nullptr;
  }
  if (!control) return;
  if (!held) {
    // A lever is taken at its middle (where it rests), then dragged.
    ui.PointerDown(PointOn(*control, 0.0f), thumb.pointer);
    thumb.held = control;
    thumb.value = 0.0f;
  }
  // Pedals have no slider and ignore the value. A lever that changes sign while held is dragged
  // across without being let go.
  if (control->GetComponent<Slider>() && value != thumb.value) {
    ui.PointerMove(PointOn(*control, value), thumb.pointer);
    thumb.value = value;
  }
}

bool BoatHands::Drive(float throttle, float steer) {
  FindControls();
  const bool levers = Shown(throttleLever_) && Shown(helmLever_);
  const bool pedals = Shown(ahead_) && Shown(port_);
  if (!levers && !pedals) {
    // Lifts both thumbs so that no touch stays down once the controls are hidden.
    Release();
    return false;
  }
  const bool power = OnBeat(std::fabs(throttle));
  const bool helm = std::fabs(steer) >= kSteerDeadband && OnBeat(std::fabs(steer));
  if (levers) {
    Hold(throttleThumb_, power ? throttleLever_.Get() : nullptr, throttle > 0 ? kLeverThrow : -kLeverThrow);
    Hold(helmThumb_, helm ? helmLever_.Get() : nullptr, steer > 0 ? kLeverThrow : -kLeverThrow);
  } else {
    Hold(throttleThumb_, power ? (throttle > 0 ? ahead_ : astern_).Get() : nullptr, 0.0f);
    Hold(helmThumb_, helm ? (steer > 0 ? starboard_ : port_).Get() : nullptr, 0.0f);
  }
  return true;
}

void BoatHands::Release() {
  Hold(throttleThumb_, nullptr, 0.0f);
  Hold(helmThumb_, nullptr, 0.0f);
}

}  // namespace tw
