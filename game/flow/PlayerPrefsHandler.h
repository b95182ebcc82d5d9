#pragma once
// Typed accessors over the progress keys (coins, selected and unlocked level) and a family of
// further counters, flags and the collection time stamp. All static; main thread only.

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>

#include "util/PrefsKeys.h"

namespace tw {

class PlayerPrefsHandler {
 public:
  // Tags and key names other code refers to through this class.
  static constexpr const char* PlayerTag = "Player";
  static constexpr const char* EnemyTag = "Enemy";
  static constexpr const char* currentLevelString = PrefsKeys::kSelectedLevel;
  static constexpr const char* unlockLevelString = PrefsKeys::kUnlockLevel;
  static constexpr const char* totalLevelsCompleted = PrefsKeys::kTotalLevelsCompleted;
  static constexpr const char* currentSelectedCharacterString = PrefsKeys::kCurrentSelectedCharacter;
  static constexpr const char* totalEnemiesKills = PrefsKeys::kTotalEnemiesKills;
  static constexpr const char* totalHeadShotKills = PrefsKeys::kTotalHeadShotKills;
  static constexpr const char* coins = PrefsKeys::kCoins;
  static constexpr const char* diamonds = PrefsKeys::kDiamonds;
  static constexpr const char* TimeString = PrefsKeys::kTimeString;

  // Carried with the class; nothing reads them.
  static inline int adWatched = 0;
  static inline int gunToUnlock = 0;

  // "Coins", default 0; a plain write that raises no event (Data_Container::SetCoins does).
  static int32_t Coins();
  static void SetCoins(int32_t value);
  // "Coins" plus `delta` (a payout, a price as a negative), held within int32 instead of wrapping.
  static void AddCoins(int32_t delta);
  // "Selected_level", default 0 here (the level loader and HUD read it with default 1).
  static int32_t CurrentLevel();
  static void SetCurrentLevel(int32_t value);
  // "unlockLevel", default 1, and never less than 1 (a stored 0 would lock every level for good).
  static int32_t UnlockedLevel();
  static void SetUnlockedLevel(int32_t value);

  // Counters under the key of the matching static field, default 0.
  static int32_t TotalLevelsCompleted();
  static void SetTotalLevelsCompleted(int32_t value);
  static int32_t CurrentSelectedCharacter();
  static void SetCurrentSelectedCharacter(int32_t value);
  static int32_t TotalEnemiesKills();
  static void SetTotalEnemiesKills(int32_t value);
  static int32_t TotalHeadShotKills();
  static void SetTotalHeadShotKills(int32_t value);
  static int32_t Diamonds();
  static void SetDiamonds(int32_t value);

  // Counters under a key equal to the accessor's name, default 0.
  static int32_t MainMenuPannelToShow();
  static void SetMainMenuPannelToShow(int32_t value);
  static int32_t PannelsShown();
  static void SetPannelsShown(int32_t value);
  static int32_t ContinuesLevelFailed();
  static void SetContinuesLevelFailed(int32_t value);
  static int32_t BackFromGamePlayLevel2();
  static void SetBackFromGamePlayLevel2(int32_t value);

  // "TimeString"; a missing stamp reads as CurrentTime().
  static std::string LastCollectedTime();
  static void SetLastCollectedTime(const std::string& value);
  // Local day-of-month * 86400 + h * 3600 + m * 60 + s as decimal text (restarts each month).
  static std::string CurrentTime();
  // Replaces the local clock (tests); an empty function restores it.
  static void SetClockForTest(std::function<std::tm()> clock);

  // "ChracterUnlocked" + index: unlocked when the stored value is not 0.
  static bool IsCharacterUnlocked(int32_t index);
  static void SetUnlockCharacter(int32_t index);
  // "Weapon" + index: purchased when the stored value is 1.
  static bool IsWeaponPurchased(int32_t index);
  static void SetWeaponPurchased(int32_t index);

  // "AchProgress" + id, default 0.
  static int32_t GetAchievementProgress(int32_t id);
  static void SetAchievementProgress(int32_t id, uint8_t value);
  // Adds `tank` to the stored progress; the sum is stored as an int, not clamped to a byte.
  static void IncreaseAchievementProgress(int32_t id, uint8_t tank);

  // True when the stored value (default 0) is not 0.
  static bool GetBool(const std::string& key);
  // Reads with default 1 if `value` else 0; a stored 0 is false, any other stored value is true
  // when it is 1 or when `value` is true.
  static bool GetBool(const std::string& key, bool value);
  // Writes 1 or 0.
  static void SetBool(const std::string& key, bool value);
};

}  // namespace tw
