/*
 * Turns each button edge into one float in the preference store; the component keeps no state
 * itself. Every handler hands a fixed key and value to Write. Forward and reverse share one key
 * and so do left and right, so the edge that arrives last decides the value: pressing LeftDown and
 * then RightDown leaves "move" at 1.
 */
#include "game/activities/ControlSetting.h"

#include "util/PrefsKeys.h"

namespace tw {

TW_REGISTER_COMPONENT(ControlSetting);

void ControlSetting::Reflect(TypeBuilder<ControlSetting>& t) {
  t.Method("Race_D", &ControlSetting::Race_D)
      .Method("Race_U", &ControlSetting::Race_U)
      .Method("Reverse_D", &ControlSetting::Reverse_D)
      .Method("Reverse_U", &ControlSetting::Reverse_U)
      .Method("LeftDown", &ControlSetting::LeftDown)
      .Method("LeftUp", &ControlSetting::LeftUp)
      .Method("RightDown", &ControlSetting::RightDown)
      .Method("RightUp", &ControlSetting::RightUp)
      .Method("HB_D", &ControlSetting::HB_D)
      .Method("HB_U", &ControlSetting::HB_U)
      .Method("cam", &ControlSetting::cam);
}

void ControlSetting::Race_D() { Write(PrefsKeys::kRace, 1.0f); }
void ControlSetting::Race_U() { Write(PrefsKeys::kRace, 0.0f); }
void ControlSetting::Reverse_D() { Write(PrefsKeys::kRace, -1.0f); }
void ControlSetting::Reverse_U() { Write(PrefsKeys::kRace, 0.0f); }
void ControlSetting::LeftDown() { Write(PrefsKeys::kMove, -1.0f); }
void ControlSetting::LeftUp() { Write(PrefsKeys::kMove, 0.0f); }
void ControlSetting::RightDown() { Write(PrefsKeys::kMove, 1.0f); }
void ControlSetting::RightUp() { Write(PrefsKeys::kMove, 0.0f); }
void ControlSetting::HB_D() { Write(PrefsKeys::kBrake, 1.0f); }
void ControlSetting::HB_U() { Write(PrefsKeys::kBrake, 0.0f); }
// Has no release counterpart, unlike the drive keys: this class sets the value to 1 and never puts
// it back to 0.
void ControlSetting::cam() { Write(PrefsKeys::kCam, 1.0f); }

void ControlSetting::Write(const char* key, float value) { engine().prefs().SetFloat(key, value); }

}  // namespace tw
