/*
 * Answers game code's questions about the screen, quality level and machine, and takes its
 * requests. Most getters read the current engine's ScreenMetrics or DeviceState and fall back to
 * fixed defaults when no engine is running. The setters write to the same services and do nothing
 * without an engine, so a value set before the engine exists is lost.
 */
#include <unistd.h>

#include <algorithm>
#include <thread>

#include "platform/device/DeviceState.h"
#include "platform/device/QualitySettings.h"
#include "platform/device/Screen.h"
#include "platform/device/SystemInfo.h"
#include "platform/device/Toast.h"
#include "platform/log/Log.h"
#include "platform/sdk/Toast.h"
#include "platform/ui/ScreenMetrics.h"

namespace tw {

int Screen::width() { return Engine::HasCurrent() ? ScreenMetrics::Of(Engine::Current()).width() : 1280; }
int Screen::height() { return Engine::HasCurrent() ? ScreenMetrics::Of(Engine::Current()).height() : 720; }
float Screen::dpi() { return Engine::HasCurrent() ? ScreenMetrics::Of(Engine::Current()).dpi() : 96.0f; }
// The refresh rate is a fixed 60, not a measured one.
Resolution Screen::currentResolution() { return Resolution{width(), height(), 60}; }

void Screen::SetResolution(int w, int h, bool fullScreen) {
  // A zero or negative size drops the whole request, full-screen flag included, and leaves an
  // earlier pending one untouched.
  if (!Engine::HasCurrent() || w <= 0 || h <= 0) return;
  Engine& e = Engine::Current();
  DeviceState& d = DeviceState::Of(e);
  d.resolutionRequested = true;
  d.requestedWidth = w;
  d.requestedHeight = h;
  d.requestedFullScreen = fullScreen;
  // Layout follows at once; a window driver confirms with the size it actually got.
  ScreenMetrics::Of(e).SetSize(w, h);
}

int Screen::sleepTimeout() {
  return Engine::HasCurrent() ? DeviceState::Of(Engine::Current()).sleepTimeout : kSystemSetting;
}
void Screen::SetSleepTimeout(int seconds) {
  if (Engine::HasCurrent()) DeviceState::Of(Engine::Current()).sleepTimeout = seconds;
}

const std::vector<std::string>& QualitySettings::names() {
  static const std::vector<std::string> kNames = {"Low", "Medium", "High"};
  return kNames;
}

int QualitySettings::GetQualityLevel() {
  return Engine::HasCurrent() ? DeviceState::Of(Engine::Current()).qualityLevel : 2;
}

void QualitySettings::SetQualityLevel(int level, bool) {
  if (!Engine::HasCurrent()) return;
  // With three names the range is 0 to 2, so 7 is stored as 2 and -1 as 0.
  DeviceState::Of(Engine::Current()).qualityLevel = std::clamp(level, 0, static_cast<int>(names().size()) - 1);
}

int SystemInfo::graphicsMemorySize() {
  if (!Engine::HasCurrent()) return kDefaultGraphicsMemoryMB;
  Engine& e = Engine::Current();
  // The setting wins over what the window found and is returned as it stands, even when zero.
  if (e.settings().Has(kGraphicsMemorySetting)) return e.settings().GetInt(kGraphicsMemorySetting);
  int found = DeviceState::Of(e).graphicsMemoryMB;
  return found > 0 ? found : kDefaultGraphicsMemoryMB;
}

int SystemInfo::systemMemorySize() {
  long pages = sysconf(_SC_PHYS_PAGES), size = sysconf(_SC_PAGE_SIZE);
  if (pages <= 0 || size <= 0) return 0;
  // Multiplied as long long so that a 32-bit long cannot overflow: 2097152 pages of 4096 bytes
  // give 8192 MB.
  return static_cast<int>(static_cast<long long>(pages) * size / (1024 * 1024));
}

// hardware_concurrency may return 0 when the count is unknown, so callers get at least 1.
int SystemInfo::processorCount() { return static_cast<int>(std::max(1u, std::thread::hardware_concurrency())); }

void ShowToast(const std::string& message) {
  if (!Engine::HasCurrent()) {
    Log::Info("Toast: " + message);
    return;
  }
  Toast::Of(Engine::Current()).Show(message);
}

}  // namespace tw
