#pragma once
// Types the gameplay intro text letter by letter after its panel has dropped in, then switches the
// in-game controls on. Runs once per start. Main thread only.

#include <string>

#include "platform/runtime/Engine.h"

namespace tw {

class AutoType : public Component {
 public:
  // Where the parent panel drops to (local / anchored position) and how long the drop takes, s.
  static constexpr float kPanelDropSeconds = 4.0f;
  // Game-time seconds between the start and the first letter.
  static constexpr double kTypingDelay = 2.5;
  // Frames between letters.
  static constexpr int kFramesPerLetter = 2;

  std::string sound;    // clip played once per letter through this object's AudioSource; empty for none
  std::string message;  // the text to type, taken from the Text on this object at start

  static void Reflect(TypeBuilder<AutoType>& t);

  void Start() override;

 private:
  Routine TypeText();
  // Up, Down, the joystick images, the minimap and the Pause and Help buttons; a missing one is
  // logged and the others are still switched on.
  void EnableControls();
};

}  // namespace tw
