// Numbered keys: a prefix and a decimal index or a text suffix, as the saved state builds them.

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

#include "util/PrefsKeys.h"

namespace tw {
namespace {

TEST(PrefsKeysTest, NumberedKeysAppendTheDecimalDigits) {
  struct Case {
    const char* prefix;
    int32_t index;
    const char* want;
  };
  const Case cases[] = {
      {PrefsKeys::kVehicleBuyPrefix, 3, "VehicleBuy3"},         {PrefsKeys::kFishPrefix, 0, "Fish0"},
      {PrefsKeys::kGetWatchVideoPrefix, 12, "GetWatchVideo12"}, {PrefsKeys::kAchProgressPrefix, -7, "AchProgress-7"},
      {PrefsKeys::kWeaponPrefix, INT_MIN, "Weapon-2147483648"},
  };
  for (const Case& c : cases) EXPECT_EQ(PrefsKeys::Key(c.prefix, c.index), c.want);
  EXPECT_EQ(PrefsKeys::Key(PrefsKeys::kTroasPrefix, "rewarded_admob"), "tROASrewarded_admob");
}

}  // namespace
}  // namespace tw
