#pragma once
// What a rewarded MAX ad pays once watched.

#include <string>

namespace tw {

struct MaxReward {
  std::string label;
  int amount = 0;
};

}  // namespace tw
