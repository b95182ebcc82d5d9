/*
 * Gives the game's saved counters, flags and time stamp typed readers and writers over the
 * engine's preference store. No value is cached here: each read asks the store and each write goes
 * straight to it, so callers see one another's changes. The range rules differ by accessor, from
 * plain pass-through to saturating sums and a floor on the unlocked level. The time stamp is built
 * from a local clock that a test can replace.
 */
#include "game/flow/PlayerPrefsHandler.h"

#include <algorithm>
#include <chrono>

#include "platform/math/Mathf.h"
#include "platform/runtime/Engine.h"
#include "platform/sdk/notifications/WallClock.h"

namespace tw {

namespace {

// Fetched anew on every call, so the accessors follow whichever engine is current.
PreferenceStore& Store() { return Engine::Current().prefs(); }

// Kept as a function-local static so that it is built on first use, whatever the start-up order;
// empty means the engine's clock is used.
std::function<std::tm()>& ClockOverride() {
  static std::function<std::tm()> clock;
  return clock;
}

// The device's local time, from the engine's wall clock (which a recorded run fixes).
std::tm LocalNow() {
  if (ClockOverride()) return ClockOverride()();
  return WallClock::Of(Engine::Current()).NowLocal().ToTm();
}

int32_t Get(const char* key, int32_t def = 0) { return Store().GetInt(key, def); }
void Set(const char* key, int32_t value) { Store().SetInt(key, value); }

}  // namespace

// Lower-case coins is the key's text; Coins() is the stored balance.
int32_t PlayerPrefsHandler::Coins() { return Get(coins); }
void PlayerPrefsHandler::SetCoins(int32_t value) { Set(coins, value); }
// A read followed by a write. With 2147483600 stored, adding 100 gives 2147483647.
void PlayerPrefsHandler::AddCoins(int32_t delta) { Set(coins, Mathf::SaturatingAdd(Coins(), delta)); }
int32_t PlayerPrefsHandler::CurrentLevel() { return Get(currentLevelString); }
void PlayerPrefsHandler::SetCurrentLevel(int32_t value) { Set(currentLevelString, value); }
// A stored 0 or less would lock every level with no way out: level 1 is always open.
int32_t PlayerPrefsHandler::UnlockedLevel() { return std::max(1, Get(unlockLevelString, 1)); }
// Stored as given; the floor of 1 is applied only on reading.
void PlayerPrefsHandler::SetUnlockedLevel(int32_t value) { Set(unlockLevelString, value); }

int32_t PlayerPrefsHandler::TotalLevelsCompleted() { return Get(totalLevelsCompleted); }
void PlayerPrefsHandler::SetTotalLevelsCompleted(int32_t value) { Set(totalLevelsCompleted, value); }
int32_t PlayerPrefsHandler::CurrentSelectedCharacter() { return Get(currentSelectedCharacterString); }
void PlayerPrefsHandler::SetCurrentSelectedCharacter(int32_t value) { Set(currentSelectedCharacterString, value); }
int32_t PlayerPrefsHandler::TotalEnemiesKills() { return Get(totalEnemiesKills); }
void PlayerPrefsHandler::SetTotalEnemiesKills(int32_t value) { Set(totalEnemiesKills, value); }
int32_t PlayerPrefsHandler::TotalHeadShotKills() { return Get(totalHeadShotKills); }
void PlayerPrefsHandler::SetTotalHeadShotKills(int32_t value) { Set(totalHeadShotKills, value); }
int32_t PlayerPrefsHandler::Diamonds() { return Get(diamonds); }
void PlayerPrefsHandler::SetDiamonds(int32_t value) { Set(diamonds, value); }

int32_t PlayerPrefsHandler::MainMenuPannelToShow() { return Get(PrefsKeys::kMainMenuPannelToShow); }
void PlayerPrefsHandler::SetMainMenuPannelToShow(int32_t value) { Set(PrefsKeys::kMainMenuPannelToShow, value); }
int32_t PlayerPrefsHandler::PannelsShown() { return Get(PrefsKeys::kPannelsShown); }
void PlayerPrefsHandler::SetPannelsShown(int32_t value) { Set(PrefsKeys::kPannelsShown, value); }
int32_t PlayerPrefsHandler::ContinuesLevelFailed() { return Get(PrefsKeys::kContinuesLevelFailed); }
void PlayerPrefsHandler::SetContinuesLevelFailed(int32_t value) { Set(PrefsKeys::kContinuesLevelFailed, value); }
int32_t PlayerPrefsHandler::BackFromGamePlayLevel2() { return Get(PrefsKeys::kBackFromGamePlayLevel2); }
void PlayerPrefsHandler::SetBackFromGamePlayLevel2(int32_t value) { Set(PrefsKeys::kBackFromGamePlayLevel2, value); }

// The fallback is computed on each call and not stored, so while no stamp exists the result moves
// on with the clock.
std::string PlayerPrefsHandler::LastCollectedTime() { return Store().GetString(TimeString, CurrentTime()); }
void PlayerPrefsHandler::SetLastCollectedTime(const std::string& value) { Store().SetString(TimeString, value); }

// Day 3 at 02:05:07 gives 259200 + 7200 + 300 + 7 = 266707. The day counts from 1, so the smallest
// result is 86400.
std::string PlayerPrefsHandler::CurrentTime() {
  // Each part comes from its own clock read, the way the stamps already stored were made; a call
  // that straddles a second boundary can therefore mix two instants.
  const int64_t day = LocalNow().tm_mday;
  const int64_t hour = LocalNow().tm_hour;
  const int64_t minute = LocalNow().tm_min;
  const int64_t second = LocalNow().tm_sec;
  return std::to_string(day * 86400 + hour * 3600 + minute * 60 + second);
}

// CurrentTime calls the replacement four times, so a clock that advances on each call yields parts
// from different readings.
void PlayerPrefsHandler::SetClockForTest(std::function<std::tm()> clock) { ClockOverride() = std::move(clock); }

bool PlayerPrefsHandler::IsCharacterUnlocked(int32_t index) {
  return Store().GetInt(PrefsKeys::Key(PrefsKeys::kCharacterUnlockedPrefix, index), 0) != 0;
}
void PlayerPrefsHandler::SetUnlockCharacter(int32_t index) {
  Store().SetInt(PrefsKeys::Key(PrefsKeys::kCharacterUnlockedPrefix, index), 1);
}
// Stricter than the character test: a stored 2 unlocks a character but does not count as a
// purchase.
bool PlayerPrefsHandler::IsWeaponPurchased(int32_t index) {
  return Store().GetInt(PrefsKeys::Key(PrefsKeys::kWeaponPrefix, index), 0) == 1;
}
void PlayerPrefsHandler::SetWeaponPurchased(int32_t index) {
  Store().SetInt(PrefsKeys::Key(PrefsKeys::kWeaponPrefix, index), 1);
}

int32_t PlayerPrefsHandler::GetAchievementProgress(int32_t id) {
  return Store().GetInt(PrefsKeys::Key(PrefsKeys::kAchProgressPrefix, id), 0);
}
// The byte is widened to an int on storing, so this writes 0 to 255; IncreaseAchievementProgress
// can go beyond that, as 250 plus 10 stores 260.
void PlayerPrefsHandler::SetAchievementProgress(int32_t id, uint8_t value) {
  Store().SetInt(PrefsKeys::Key(PrefsKeys::kAchProgressPrefix, id), value);
}
void PlayerPrefsHandler::IncreaseAchievementProgress(int32_t id, uint8_t tank) {
  // The stored value is not validated; the sum stops at int32's maximum instead of wrapping.
  Store().SetInt(PrefsKeys::Key(PrefsKeys::kAchProgressPrefix, id),
                 Mathf::SaturatingAdd(GetAchievementProgress(id), tank));
}

bool PlayerPrefsHandler::GetBool(const std::string& key) { return Store().GetInt(key, 0) != 0; }

bool PlayerPrefsHandler::GetBool(const std::string& key, bool value) {
  // For a stored 2 the result is the default passed in, whereas the one-argument form gives true.
  const int32_t stored = Store().GetInt(key, value ? 1 : 0);
  if (stored == 0) return false;
  // A value other than 0 and 1 only counts as true when the caller's default leans that way.
  return stored == 1 || value;
}

void PlayerPrefsHandler::SetBool(const std::string& key, bool value) { Store().SetInt(key, value ? 1 : 0); }

}  // namespace tw
