#pragma once
// Facts about the machine game code branches on.

namespace tw {

class SystemInfo {
 public:
  // Graphics memory in MB: the GL driver's figure where it reports one, else the setting
  // "device.graphicsMemoryMB" (default 2048).
  static int graphicsMemorySize();
  static int systemMemorySize();
  static int processorCount();
};

}  // namespace tw
