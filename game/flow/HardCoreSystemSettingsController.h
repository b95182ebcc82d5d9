#pragma once
// The device profile: from the graphics memory tier it writes the quality keys on the first launch,
// sets the frame cap every launch and, at start, lowers the render resolution on small tiers and
// applies the stored quality level. Single instance; main thread only.

#include "game/flow/RamType.h"
#include "util/Singleton.h"

namespace tw {

class HardCoreSystemSettingsController : public Singleton<HardCoreSystemSettingsController> {
 public:
  bool doRunOnStart = true;  // run the profile when created and started

  // One row of the tier table.
  struct TierSettings {
    int postProcessing;   // "PostProcessingSettings"
    int quality;          // "CurrentQualitySettings"
    int scriptQuality;    // "CurrentScriptQualitySettings"
    int targetFrameRate;  // frames per second
  };

  static void Reflect(TypeBuilder<HardCoreSystemSettingsController>& t);

  void Awake() override;
  void Start() override;

  // Writes the tier's three keys where missing and sets the tier's frame cap.
  static void InitializeMobileSettings();
  // The tier of the stored "MobileRam".
  static RamType GetCurrentRamType();
  // The tier of `mobileRamMB` megabytes.
  static RamType RamTypeFor(int mobileRamMB);
  // The tier table row of `tier`.
  static TierSettings SettingsFor(RamType tier);
  // Resolution of `resPercentage` (0..1) of the stored native size, keeping its aspect.
  static void SetResolutionToCustom(float resPercentage);
  // Resolution `height` pixels high, width by the stored native aspect.
  static void SetResolutionWRT_Height(float height);
};

}  // namespace tw
