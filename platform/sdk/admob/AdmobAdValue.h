#pragma once
// The AdMob SDK's paid value of one impression.

#include <cstdint>
#include <string>

namespace tw {

enum class AdmobPrecisionType { Unknown = 0, Estimated = 1, PublisherProvided = 2, Precise = 3 };

struct AdmobAdValue {
  int64_t value = 0;  // micro-units: 1,000,000 = one currency unit
  std::string currencyCode = "USD";
  AdmobPrecisionType precision = AdmobPrecisionType::Unknown;
};

}  // namespace tw
