#include "platform/ui/ScreenMetrics.h"

#include <algorithm>

namespace tw {

void ScreenMetrics::SetSize(int width, int height) {
  width_ = std::max(1, width);
  height_ = std::max(1, height);
}

}  // namespace tw
