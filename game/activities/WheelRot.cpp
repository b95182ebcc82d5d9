/*
 * Polls a stored preference each frame and applies it as spin: 0.5 gives -3 degrees.
 */
#include "game/activities/WheelRot.h"

#include "util/PrefsKeys.h"

namespace tw {

TW_REGISTER_COMPONENT(WheelRot);

void WheelRot::Update() {
  const float rot = engine().prefs().GetFloat(PrefsKeys::kRot, 0.0f);
  if (rot != 0.0f) transform().Rotate(Vector3::right(), -6.0f * rot, Space::Self);
}

}  // namespace tw
