#pragma once
// What ended a failed level; the fail dialog tells the player in the HUD's words.

namespace tw {

enum class LevelFailReason {
  Unknown = 0,       // a fail reported without a cause (a scene-bound call by name)
  TimeUp = 1,        // the level's clock ran out
  OutOfPower = 2,    // obstacle hits used up the vehicle's power
  HitByTraffic = 3,  // a traffic vehicle touched the player
};

}  // namespace tw
