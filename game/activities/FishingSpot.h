#pragma once
// What a fishing spot tells the boat that stops at it: the checkpoint that marks the spot, which
// sits above the activities (game/level), implements it. Main thread only.

namespace tw {

class FishingSpot {
 public:
  virtual ~FishingSpot() = default;
  // Which fish this spot yields (an index into the catch pictures).
  virtual int FishToPick() const = 0;
};

}  // namespace tw
