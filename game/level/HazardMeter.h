#pragma once
// The hazard state on the HUD: a power meter while the level has obstacles (objects tagged
// "Obstacle"), filled by the player's `LevelFail` power; a red flash, a sound and a short message
// when a hit costs power; a standing warning once one more hit fails the level. Reads the vehicle's
// power every frame, so a change from anywhere (a hit, the automation protocol) shows. Main thread
// only.

#include <cstdint>
#include <string>

#include "platform/runtime/Engine.h"

namespace tw {

class Image;
class LevelFail;
class Text;

class HazardMeter : public Component {
 public:
  static constexpr float kRecheckSeconds = 1.0f;  // real seconds between searches for the vehicle

  Ref<GameObject> meter;         // the meter's panel, shown while the level has obstacles
  Ref<Image> fill;               // filled to power / the power the level started with
  Ref<Text> message;             // the hit message and the last-hit warning
  Ref<Image> flash;              // full-screen tint shown briefly on a hit
  std::string hitClip = "bump";  // played on the HUD's action source on a hit
  float messageSeconds = 2.5f;   // real seconds a hit message stays up
  float flashSeconds = 0.35f;    // real seconds the flash stays up

  static void Reflect(TypeBuilder<HazardMeter>& t);

  void Start() override;
  void Update() override;

  // The message shown after a hit that left `power` of `startPower`.
  static std::string HitLine(int32_t power, int32_t startPower);
  // The standing warning once no power is left.
  static constexpr const char* kLastHitWarning = "Warning: one more hit and the level is lost!";

  // Whether the meter is shown, and the power it shows (-1 without a vehicle).
  bool shown() const { return shown_; }
  int32_t power() const { return lastPower_; }
  int32_t startPower() const { return startPower_; }

 private:
  // Finds the player's vehicle and whether the level has obstacles; false without a vehicle.
  bool Track();
  void OnHit(int32_t power);
  void Show(bool shown);

  Ref<LevelFail> vehicle_;
  bool hasObstacles_ = false;
  bool shown_ = false;
  int32_t lastPower_ = -1;
  int32_t startPower_ = 0;
  double nextSearch_ = 0;    // unscaled time of the next search
  double messageUntil_ = 0;  // unscaled time the hit message goes
  double flashUntil_ = 0;    // unscaled time the flash goes
};

}  // namespace tw
