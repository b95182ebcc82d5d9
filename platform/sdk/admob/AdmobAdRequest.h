#pragma once
// One AdMob ad request; every load takes a fresh one.

#include <map>
#include <string>
#include <vector>

namespace tw {

struct AdmobAdRequest {
  std::vector<std::string> keywords;
  std::map<std::string, std::string> extras;  // network extras, passed through
};

}  // namespace tw
