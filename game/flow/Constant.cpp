/*
 * Answers questions about level numbers from two tables and a few fixed rules, and reads and
 * writes the stored flags through the current engine's prefs. Both tables hold level n at index n
 * - 1, and their sizes set the range the lookups accept. Numbers outside a table get a fallback
 * value instead of an error. The flag accessors need a running engine; Package_Name alone checks
 * for one.
 */
#include "game/flow/Constant.h"

#include <array>
#include <iterator>

#include "platform/runtime/Engine.h"

namespace tw {

namespace {

// The order is the level order. An entry left out would shift the later ones and leave a null
// pointer at the end, with no build error.
constexpr std::array<const char*, 20> kObjectives = {
    Constant::PickObjective1,  Constant::PickObjective2,  Constant::PickObjective3,  Constant::PickObjective4,
    Constant::PickObjective5,  Constant::PickObjective6,  Constant::PickObjective7,  Constant::PickObjective8,
    Constant::PickObjective9,  Constant::PickObjective10, Constant::PickObjective11, Constant::PickObjective12,
    Constant::PickObjective13, Constant::PickObjective14, Constant::PickObjective15, Constant::PickObjective16,
    Constant::PickObjective17, Constant::PickObjective18, Constant::PickObjective19, Constant::PickObjective20,
};

constexpr std::array<int, 10> kTimeLimits = {
    Constant::timeLevel1, Constant::timeLevel2, Constant::timeLevel3, Constant::timeLevel4, Constant::timeLevel5,
    Constant::timeLevel6, Constant::timeLevel7, Constant::timeLevel8, Constant::timeLevel9, Constant::timeLevel10,
};

void SetFlag(const char* key, int32_t value) { Engine::Current().prefs().SetInt(key, value); }

// Only exactly 1 counts as set; other stored values (2, -1) read as unset.
bool GetFlag(const char* key) { return Engine::Current().prefs().GetInt(key, 0) == 1; }

}  // namespace

bool Constant::IsRainyLevel(int level) { return level == 4 || level == 5 || level == 6 || level == 10; }

bool Constant::UsesPedalControls(int level) { return level >= 1 && level <= 10; }

// 3 gives GameplayScreen and 4 gives HomeScreen; 0 is even and reaches GameplayScreen through the
// second test.
const char* Constant::NextSceneAfter(int selectedLevelNow) {
  return (selectedLevelNow % 2 != 0 || selectedLevelNow < 2) ? GameplayScreen : HomeScreen;
}

// Level 20 reads index 19, the last one; 0 and 21 give "", so the result is not null.
const char* Constant::PickObjective(int level) {
  if (level < 1 || level > static_cast<int>(kObjectives.size())) return "";
  return kObjectives[static_cast<size_t>(level - 1)];
}

// Levels 11 to 20 have an objective but no limit, so they get 0 here.
int Constant::TimeLevel(int level) {
  if (level < 1 || level > static_cast<int>(kTimeLimits.size())) return 0;
  return kTimeLimits[static_cast<size_t>(level - 1)];
}

const char* Constant::FishKindName(int kind) {
  // The boats' catch cards name the same kinds in this order.
  static constexpr const char* kNames[] = {"Cod", "Salmon", "Tuna", "Goldfish", "Shark"};
  // Negative kinds get the fallback as well, which keeps the index inside the table.
  if (kind < 0 || kind >= static_cast<int>(std::size(kNames))) return "Fish";
  return kNames[kind];
}

std::string Constant::Package_Name() {
  // Read from the running engine each time: the identifier is a build setting, and tests run
  // several engines with different settings in one process.
  if (!Engine::HasCurrent()) return "";
  return Engine::Current().settings().GetString("app.storeId");
}

// SetSoundStatus(2) stores 2, and GetSoundStatus then answers false, as it does for a key never
// written.
void Constant::SetSoundStatus(int32_t value) { SetFlag(Sound, value); }
bool Constant::GetSoundStatus() { return GetFlag(Sound); }
void Constant::SetRateUsStatus(int32_t value) { SetFlag(RateUs, value); }
bool Constant::GetRateUsStatus() { return GetFlag(RateUs); }
void Constant::SetMusicStatus(int32_t value) { SetFlag(MenuMusic, value); }
bool Constant::GetMusicStatus() { return GetFlag(MenuMusic); }
void Constant::SetFriend1Status(int32_t value) { SetFlag(Friend1, value); }
bool Constant::Getfriend1Status() { return GetFlag(Friend1); }
void Constant::SetFriend2Status(int32_t value) { SetFlag(Friend2, value); }
bool Constant::Getfriend2Status() { return GetFlag(Friend2); }
void Constant::SetWifeStatus(int32_t value) { SetFlag(Wife, value); }
bool Constant::GetWifeStatus() { return GetFlag(Wife); }
void Constant::SetPuppiesAdult(int32_t value) { SetFlag(PuppyAdult, value); }
bool Constant::GetPuppiesAdult() { return GetFlag(PuppyAdult); }

}  // namespace tw
