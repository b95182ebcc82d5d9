/*
 * Reads and writes device settings straight through the current engine's preference store and
 * keeps no copy of its own, so a value set here is what the next getter returns. The quality tiers
 * are plain get and set pairs with a write-if-missing variant. Graphics memory and screen size are
 * instead filled in by their own getters on first use, so reading them can write to the store.
 */
#include "game/flow/PlayerPrefsHandlerExtensions.h"

#include "platform/device/Screen.h"
#include "platform/device/SystemInfo.h"
#include "platform/runtime/Engine.h"
#include "util/PrefsKeys.h"

namespace tw {

namespace {
// Looked up on each call, not cached, so the accessors follow whichever engine is current.
PreferenceStore& Prefs() { return Engine::Current().prefs(); }
}  // namespace

int32_t PlayerPrefsHandlerExtensions::MobileRam() {
  // Tests that the key exists, not its value, so a captured 0 also counts and is not measured
  // again.
  if (!Prefs().HasKey(PrefsKeys::kMobileRam)) Prefs().SetInt(PrefsKeys::kMobileRam, SystemInfo::graphicsMemorySize());
  return Prefs().GetInt(PrefsKeys::kMobileRam, 0);
}

int32_t PlayerPrefsHandlerExtensions::CurrentPostProcessingSettings() {
  return Prefs().GetInt(PrefsKeys::kPostProcessingSettings, 0);
}
void PlayerPrefsHandlerExtensions::SetCurrentPostProcessingSettings(int32_t value) {
  Prefs().SetInt(PrefsKeys::kPostProcessingSettings, value);
}
int32_t PlayerPrefsHandlerExtensions::CurrentQualitySettings() {
  return Prefs().GetInt(PrefsKeys::kCurrentQualitySettings, 0);
}
void PlayerPrefsHandlerExtensions::SetCurrentQualitySettings(int32_t value) {
  Prefs().SetInt(PrefsKeys::kCurrentQualitySettings, value);
}
int32_t PlayerPrefsHandlerExtensions::CurrentScriptQualitySettings() {
  return Prefs().GetInt(PrefsKeys::kCurrentScriptQualitySettings, 0);
}
void PlayerPrefsHandlerExtensions::SetCurrentScriptQualitySettings(int32_t value) {
  Prefs().SetInt(PrefsKeys::kCurrentScriptQualitySettings, value);
}

// Presence decides, because the getters return 0 both for a missing key and for a stored 0. With 0
// stored, initializing to 2 leaves 0; with no key, it writes 2.
void PlayerPrefsHandlerExtensions::InitializeKey(const char* key, int32_t value) {
  if (!Prefs().HasKey(key)) Prefs().SetInt(key, value);
}
void PlayerPrefsHandlerExtensions::InitializePostProcessingSettings(int32_t value) {
  InitializeKey(PrefsKeys::kPostProcessingSettings, value);
}
void PlayerPrefsHandlerExtensions::InitializeCurrentQualitySettings(int32_t value) {
  InitializeKey(PrefsKeys::kCurrentQualitySettings, value);
}
void PlayerPrefsHandlerExtensions::InitializeCurrentScriptQualitySettings(int32_t value) {
  InitializeKey(PrefsKeys::kCurrentScriptQualitySettings, value);
}

// Both sizes are taken together by whichever getter runs first, so that first call must come
// before the resolution is changed. After a capture at 2400 x 1080, a later switch to 1600 x 720
// still reads back 2400 and 1080.
void PlayerPrefsHandlerExtensions::CaptureScreenSizeOnce() {
  if (Prefs().GetInt(PrefsKeys::kIsResSetted, 0) != 0) return;
  Resolution current = Screen::currentResolution();
  Prefs().SetInt(PrefsKeys::kWidth, current.width);
  Prefs().SetInt(PrefsKeys::kHeight, current.height);
  // Set last, so the flag is never 1 before both sizes are written.
  Prefs().SetInt(PrefsKeys::kIsResSetted, 1);
}

int32_t PlayerPrefsHandlerExtensions::ScreenWidth() {
  CaptureScreenSizeOnce();
  return Prefs().GetInt(PrefsKeys::kWidth, 0);
}

int32_t PlayerPrefsHandlerExtensions::ScreenHeight() {
  CaptureScreenSizeOnce();
  return Prefs().GetInt(PrefsKeys::kHeight, 0);
}

bool PlayerPrefsHandlerExtensions::GetBool(const std::string& key) { return Prefs().GetInt(key, 0) != 0; }
void PlayerPrefsHandlerExtensions::SetBool(const std::string& key, bool _value) { Prefs().SetInt(key, _value ? 1 : 0); }

}  // namespace tw
