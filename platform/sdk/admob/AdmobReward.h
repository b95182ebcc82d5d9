#pragma once
// What a rewarded AdMob ad pays once watched.

#include <string>

namespace tw {

struct AdmobReward {
  std::string type;  // the ad unit's reward name
  double amount = 0.0;
};

}  // namespace tw
