#pragma once
// The screen the game runs on: pixel size, dpi, resolution requests and the sleep timeout.
// Reads the current engine. Main thread only.

namespace tw {

struct Resolution {
  int width = 0;
  int height = 0;
  int refreshRate = 60;
};

class Screen {
 public:
  static int width();
  static int height();
  static float dpi();
  static Resolution currentResolution();
  // Asks the window to change size (or full screen); headless runs apply it to the layout at once.
  static void SetResolution(int width, int height, bool fullScreen);
  // -1 never dims, -2 follows the system.
  static int sleepTimeout();
  static void SetSleepTimeout(int seconds);

  static constexpr int kNeverSleep = -1;
  static constexpr int kSystemSetting = -2;
};

}  // namespace tw
