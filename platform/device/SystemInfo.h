#pragma once
// Facts about the machine game code branches on.

namespace tw {

class SystemInfo {
 public:
  // Graphics memory in MB: the setting "device.graphicsMemoryMB" where one is given, else what
  // the window found (the GL driver's figure, else the machine's memory), else 2048 (headless runs
  // and tests take a 2 GB phone).
  static int graphicsMemorySize();
  static constexpr const char* kGraphicsMemorySetting = "device.graphicsMemoryMB";
  static constexpr int kDefaultGraphicsMemoryMB = 2048;
  static int systemMemorySize();
  static int processorCount();
};

}  // namespace tw
