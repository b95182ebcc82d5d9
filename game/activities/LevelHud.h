#pragma once
// What the activities ask of the level's HUD, which sits above them (game/level): Gameplayhud
// implements it. Main thread only.

#include <string>

namespace tw {

class Component;

class LevelHud {
 public:
  virtual ~LevelHud() = default;

  // The HUD in the loaded scenes, or null when none is loaded.
  static LevelHud* Find();
  // The same HUD as a component, for a handle that outlives the frame; null when none.
  static Component* FindComponent();

  // Plays the HUD's clip of that name.
  virtual void PlayAudioClip(const std::string& clip) = 0;
  // Ends the level as failed.
  virtual void ShowFailedDialog() = 0;
};

}  // namespace tw
