#pragma once
// Handlers of the boat's on-screen drive buttons, one per button edge; each records the button
// state as a float in the preference store ("race", "move", "brake", "cam"). Main thread only.

#include "platform/runtime/Engine.h"

namespace tw {

class ControlSetting : public Component {
 public:
  static void Reflect(TypeBuilder<ControlSetting>& t);

  void Race_D();     // "race" = 1
  void Race_U();     // "race" = 0
  void Reverse_D();  // "race" = -1
  void Reverse_U();  // "race" = 0
  void LeftDown();   // "move" = -1
  void LeftUp();     // "move" = 0
  void RightDown();  // "move" = 1
  void RightUp();    // "move" = 0
  void HB_D();       // "brake" = 1
  void HB_U();       // "brake" = 0
  void cam();        // "cam" = 1

 private:
  void Write(const char* key, float value);
};

}  // namespace tw
