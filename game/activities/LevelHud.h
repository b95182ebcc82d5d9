#pragma once
// What the activities ask of the level's HUD, which sits above them (game/level): Gameplayhud
// implements it. Main thread only.

#include <cstdint>
#include <string>

#include "game/activities/LevelFailReason.h"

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
  // Ends the level as failed, for `reason`.
  virtual void ShowFailedDialog(LevelFailReason reason) = 0;
  // A fish of kind `fishKind` was caught in this level (listed on the complete dialog).
  virtual void ReportCatch(int32_t fishKind) = 0;
  // A collectable paid `coins` in this level (listed on the complete dialog).
  virtual void ReportCoinsPickedUp(int32_t coins) = 0;
};

}  // namespace tw
