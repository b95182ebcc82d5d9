#pragma once
// The farm components that start the game clock when they start (FarmerMovement, Sliderfilling,
// SeccondLevelManHandler) go through this one rule. Inside a level the HUD owns the clock: its
// objective dialog holds the level almost still, its pause and the full-screen ads hold it at 0,
// and a component that starts mid-level (the farmer shown when the skipper goes ashore, the bar
// shown with him) must not undo that. So the time scale is set to 1 only where no level HUD is
// loaded (a farm scene of its own, where it clears a pause left over from the previous scene).
// Main thread only.

namespace tw {

class PlayTime {
 public:
  // Sets the time scale to 1 unless a level HUD is loaded; returns whether it did.
  static bool StartUnlessHeld();
};

}  // namespace tw
