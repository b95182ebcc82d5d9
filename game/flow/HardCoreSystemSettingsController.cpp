/*
 * Sorts the device into a memory tier and derives quality, frame cap and render size from it.
 * Awake stores the tier's settings and sets the frame cap; Start then sets the resolution and
 * applies the quality level read back from the preferences, not the one in the tier's row. Both
 * steps depend on doRunOnStart. Sizes are computed from the stored screen size and pass through
 * Apply, which refuses unusable results.
 */
#include "game/flow/HardCoreSystemSettingsController.h"

#include <cmath>
#include <string>

#include "game/flow/PlayerPrefsHandlerExtensions.h"
#include "platform/device/Application.h"
#include "platform/device/DeviceState.h"
#include "platform/device/QualitySettings.h"
#include "platform/device/Screen.h"
#include "platform/log/Log.h"

namespace tw {

TW_REGISTER_COMPONENT(HardCoreSystemSettingsController);

namespace {

// The stored native size, or false (logged) when the stored values cannot be scaled from.
bool StoredSize(float& width, float& height) {
  int32_t w = PlayerPrefsHandlerExtensions::ScreenWidth();
  int32_t h = PlayerPrefsHandlerExtensions::ScreenHeight();
  if (w <= 0 || h <= 0) {
    Log::Error("HardCoreSystemSettingsController: stored screen size " + std::to_string(w) + " x " + std::to_string(h) +
               " is not usable; resolution left unchanged");
    return false;
  }
  width = static_cast<float>(w);
  height = static_cast<float>(h);
  return true;
}

// The window keeps whatever full-screen state was last asked for.
bool FullScreen() { return DeviceState::Of(Engine::Current()).requestedFullScreen; }

// Finiteness is tested before the casts because converting a NaN or infinite float to int is
// undefined. The casts cut off fractions, so 1279.9 becomes 1279, and the minimum of 1 keeps
// either side from becoming 0.
void Apply(float width, float height) {
  if (!std::isfinite(width) || !std::isfinite(height) || width < 1.0f || height < 1.0f) {
    Log::Error("HardCoreSystemSettingsController: resolution " + std::to_string(width) + " x " +
               std::to_string(height) + " refused");
    return;
  }
  Screen::SetResolution(static_cast<int>(width), static_cast<int>(height), FullScreen());
}

}  // namespace

void HardCoreSystemSettingsController::Reflect(TypeBuilder<HardCoreSystemSettingsController>& t) {
  Singleton::Reflect(t);
  t.Field("doRunOnStart", &HardCoreSystemSettingsController::doRunOnStart);
}

void HardCoreSystemSettingsController::Awake() {
  Singleton::Awake();
  if (doRunOnStart) InitializeMobileSettings();
}

void HardCoreSystemSettingsController::Start() {
  if (!doRunOnStart) return;
  // Tiers from _6GB up take the default branch and keep the current resolution.
  switch (GetCurrentRamType()) {
    case RamType::_2GB:
      SetResolutionToCustom(0.7f);
      break;
    case RamType::_3GB:
    case RamType::_4GB:
      SetResolutionWRT_Height(720.0f);
      break;
    default:
      break;
  }
  QualitySettings::SetQualityLevel(PlayerPrefsHandlerExtensions::CurrentQualitySettings());
}

void HardCoreSystemSettingsController::InitializeMobileSettings() {
  TierSettings s = SettingsFor(GetCurrentRamType());
  PlayerPrefsHandlerExtensions::InitializePostProcessingSettings(s.postProcessing);
  PlayerPrefsHandlerExtensions::InitializeCurrentQualitySettings(s.quality);
  PlayerPrefsHandlerExtensions::InitializeCurrentScriptQualitySettings(s.scriptQuality);
  Application::SetTargetFrameRate(s.targetFrameRate);
}

RamType HardCoreSystemSettingsController::GetCurrentRamType() {
  return RamTypeFor(PlayerPrefsHandlerExtensions::MobileRam());
}

// The first bound that fits wins, so the order of the tests matters. The last bound is inclusive:
// 4150 gives _6GB, 8399 gives _8GB and 8400 gives _12GB; zero or a negative amount lands in _2GB.
RamType HardCoreSystemSettingsController::RamTypeFor(int m) {
  if (m < 2101) return RamType::_2GB;
  if (m < 3150) return RamType::_3GB;
  if (m < 4150) return RamType::_4GB;
  if (m < 6200) return RamType::_6GB;
  if (m <= 8399) return RamType::_8GB;
  return RamType::_12GB;
}

HardCoreSystemSettingsController::TierSettings HardCoreSystemSettingsController::SettingsFor(RamType tier) {
  switch (tier) {
    case RamType::_2GB:
      return {0, 0, 0, 30};
    case RamType::_3GB:
      return {1, 1, 0, 30};
    case RamType::_4GB:
      return {2, 1, 0, 30};
    case RamType::_6GB:
      return {3, 2, 1, 60};
    case RamType::_8GB:
      return {3, 2, 2, 60};
    case RamType::_12GB:
      return {3, 3, 3, 60};
  }
  // Reached only by a value outside the listed tiers, which gets the same row as _2GB.
  return {0, 0, 0, 30};
}

void HardCoreSystemSettingsController::SetResolutionToCustom(float resPercentage) {
  float w = 0.0f, h = 0.0f;
  if (!StoredSize(w, h)) return;
  // The aspect is applied to the scaled height: a stored 1920 x 1080 at 0.7 gives about 1344 x
  // 756.
  Apply(h * resPercentage * (w / h), h * resPercentage);
}

void HardCoreSystemSettingsController::SetResolutionWRT_Height(float height) {
  float w = 0.0f, h = 0.0f;
  if (!StoredSize(w, h)) return;
  // A stored 1920 x 1080 at height 720 gives 1280 x 720; a smaller stored height is scaled up the
  // same way.
  Apply(w / h * height, height);
}

}  // namespace tw
