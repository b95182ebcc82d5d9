#pragma once
// Typed accessors over the device keys: captured graphics memory, the three quality tiers, the
// native screen size (captured once, before any resolution change) and int-backed flags. All
// static over the current engine's preference store; main thread only.

#include <cstdint>
#include <string>

namespace tw {

class PlayerPrefsHandlerExtensions {
 public:
  // "MobileRam" in MB; written from SystemInfo::graphicsMemorySize() the first time it is read.
  static int32_t MobileRam();

  // "PostProcessingSettings", "CurrentQualitySettings", "CurrentScriptQualitySettings", default 0.
  static int32_t CurrentPostProcessingSettings();
  static void SetCurrentPostProcessingSettings(int32_t value);
  static int32_t CurrentQualitySettings();
  static void SetCurrentQualitySettings(int32_t value);
  static int32_t CurrentScriptQualitySettings();
  static void SetCurrentScriptQualitySettings(int32_t value);

  // Write the key only when it does not exist yet.
  static void InitializePostProcessingSettings(int32_t value);
  static void InitializeCurrentQualitySettings(int32_t value);
  static void InitializeCurrentScriptQualitySettings(int32_t value);

  // Stored native screen size in pixels; "width" / "height" are captured from the current
  // resolution while "IsResSetted" is 0, which then becomes 1.
  static int32_t ScreenWidth();
  static int32_t ScreenHeight();

  // Non-zero test / write 1 or 0.
  static bool GetBool(const std::string& key);
  static void SetBool(const std::string& key, bool _value);

 private:
  static void CaptureScreenSizeOnce();
  static void InitializeKey(const char* key, int32_t value);
};

}  // namespace tw
