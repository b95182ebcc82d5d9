#pragma once
// Graphics quality levels by index into names(); the renderer reads the level (particle counts).

#include <string>
#include <vector>

namespace tw {

class QualitySettings {
 public:
  static int GetQualityLevel();
  // Out-of-range levels are clamped.
  static void SetQualityLevel(int level, bool applyExpensiveChanges = true);
  static const std::vector<std::string>& names();
};

}  // namespace tw
