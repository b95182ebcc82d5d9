#pragma once
// The autopilot's two thumbs on a boat's on-screen controls, as a player holds them: the pedals
// and the LEFT / RIGHT buttons of the HUD on the levels that give them, or the throttle and helm
// levers a level carries (pressed at the lever's middle, dragged to the wanted end, let go to
// spring back). Both are on/off controls; a part throttle or part helm is held for that share of
// a short beat. Every touch goes through the UI's pointer events, one finger per thumb. Main
// thread only.

#include <string>

#include "platform/runtime/Engine.h"

namespace tw {

class BoatHands {
 public:
  explicit BoatHands(Engine& engine) : engine_(engine) {}

  // This frame's wish: throttle -1 (astern) .. 1 (ahead), steer -1 (port) .. 1 (starboard).
  // False when the level shows no boat controls to hold.
  bool Drive(float throttle, float steer);
  // Lifts both thumbs.
  void Release();
  // "pedals", "levers" or "" (none found yet).
  const std::string& controls() const { return controls_; }

 private:
  // One thumb: the control it holds and, on a lever, the value it holds it at.
  struct Thumb {
    int pointer = 0;
    Ref<GameObject> held;
    float value = 0.0f;
  };

  // Holds `control` (or lets go with nullptr); on a lever at `value` (-1..1).
  void Hold(Thumb& thumb, GameObject* control, float value);
  // Whether this frame falls in the "on" share `duty` (0..1) of the beat.
  bool OnBeat(float duty) const;
  void FindControls();

  Engine& engine_;
  std::string controls_;
  Ref<GameObject> ahead_, astern_, port_, starboard_;  // pedals and helm buttons
  Ref<GameObject> throttleLever_, helmLever_;
  Thumb throttleThumb_{1, {}, 0.0f};
  Thumb helmThumb_{2, {}, 0.0f};
};

}  // namespace tw
