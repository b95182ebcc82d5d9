#pragma once
// Grows or shrinks `objectToScale` by 0.01 a frame until this element's position reaches the
// reference position, the direction chosen by `scaleType` and the side of the reference it is on.
// It settles where the direction first turns (the position has crossed the reference), on the
// shrinking side of it, and starts again when the screen changes size.

#include "game/flow/ScaleType.h"
#include "platform/math/Math.h"
#include "platform/runtime/Engine.h"

namespace tw {

class SettingUIScale : public Component {
 public:
  bool _enabled = false;          // nudge every frame
  bool debugMode = false;         // log the own position every frame (error level)
  Ref<GameObject> objectToScale;  // whose local scale changes
  ScaleType scaleType = ScaleType::BottomLeft;
  Ref<GameObject> referenceObjectTransform;  // the position to reach

  static void Reflect(TypeBuilder<SettingUIScale>& t);

  void Update() override;

  // The scale change for a position `p` against the reference `r` (y up), by the nudge table.
  static float Nudge(ScaleType scaleType, Vector2 p, Vector2 r);

 private:
  // Position of `object` with y up: its rect centre on screen for UI elements, else its world x/y.
  Vector2 PositionOf(const GameObject& object) const;

  float lastStep_ = 0.0f;  // the last change made, 0 before any
  bool settled_ = false;   // the direction has turned: no more changes on this screen
  int screenWidth_ = 0;    // the screen size the nudging was for, pixels
  int screenHeight_ = 0;
};

}  // namespace tw
