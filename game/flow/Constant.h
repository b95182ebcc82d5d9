#pragma once
// The game's fixed tables (objective texts and time limits per level, scene names, flag keys, the
// store identifier), every rule that depends on the level number, and the accessors of a few
// stored flags. All static; main thread only.

#include <cstdint>
#include <string>

#include "util/PrefsKeys.h"

namespace tw {

class Constant {
 public:
  // Objective texts shown by the HUD's objective dialog, by level number 1..20.
  static constexpr const char* PickObjective1 =
      "Reached at the fishing spot on your epic boat and enjoy the beauty of island.";
  static constexpr const char* PickObjective2 = "Enjoy voices of birds and hunt wild fishes in evening sunlight.";
  static constexpr const char* PickObjective3 = "Use spinner rod to hunt fishes, king crabs & lobster in night.";
  static constexpr const char* PickObjective4 =
      "Now its raining, Reached at the fishing spot on your epic boat for enjoy vacations.";
  static constexpr const char* PickObjective5 =
      "Reached at fishing spot in rainy evening and enjoy the beauty of island.";
  static constexpr const char* PickObjective6 = "Use spinner rod to hunt fishes, king crabs & lobster.";
  static constexpr const char* PickObjective7 = "Reached at the fishing spot on your epic boat.";
  static constexpr const char* PickObjective8 = "Enjoy music at fishing & hunting musical night.";
  static constexpr const char* PickObjective9 = PickObjective7;
  static constexpr const char* PickObjective10 = PickObjective8;
  static constexpr const char* PickObjective11 = PickObjective1;
  static constexpr const char* PickObjective12 = PickObjective2;
  static constexpr const char* PickObjective13 = PickObjective3;
  static constexpr const char* PickObjective14 = PickObjective4;
  static constexpr const char* PickObjective15 = PickObjective5;
  static constexpr const char* PickObjective16 = PickObjective6;
  static constexpr const char* PickObjective17 = PickObjective7;
  static constexpr const char* PickObjective18 = PickObjective8;
  static constexpr const char* PickObjective19 = PickObjective7;
  static constexpr const char* PickObjective20 = PickObjective8;

  // Time limits in seconds shown by the HUD's timer for levels 1..10.
  static constexpr int timeLevel1 = 150;
  static constexpr int timeLevel2 = 100;
  static constexpr int timeLevel3 = 150;
  static constexpr int timeLevel4 = 150;
  static constexpr int timeLevel5 = 150;
  static constexpr int timeLevel6 = 150;
  static constexpr int timeLevel7 = 150;
  static constexpr int timeLevel8 = 130;
  static constexpr int timeLevel9 = 150;
  static constexpr int timeLevel10 = 150;

  // Keys of the stored flags.
  static constexpr const char* Sound = PrefsKeys::kSound;
  static constexpr const char* RateUs = PrefsKeys::kRateUs;
  static constexpr const char* MenuMusic = PrefsKeys::kMenuMusic;
  static constexpr const char* Friend1 = PrefsKeys::kFriend1;
  static constexpr const char* Friend2 = PrefsKeys::kFriend2;
  static constexpr const char* Wife = PrefsKeys::kWife;
  static constexpr const char* PuppyAdult = PrefsKeys::kAdult;

  // Scene names.
  static constexpr const char* HomeScreen = "MainMenu";
  static constexpr const char* GameplayScreen = "GamePlay";
  static constexpr const char* LoadingScreen = "Loading";

  // Prefix of the store-page link; the store identifier is appended.
  static constexpr const char* kStorePageLinkPrefix = "market://details?id=";

  // --- rules by level number ---
  // Levels the selection screen offers, numbered 1..kLevelCount.
  static constexpr int kLevelCount = 20;
  // Levels played in the rain.
  static bool IsRainyLevel(int level);
  // Levels 1..10 drive with the HUD's pedals and helm; the others with their template's levers.
  static bool UsesPedalControls(int level);
  // The scene Next leads to from a level-complete dialog, given "Selected_level" at the press:
  // the next level for odd numbers (and below 2), the main menu otherwise.
  static const char* NextSceneAfter(int selectedLevelNow);

  // The objective text of `level` (1..20), "" outside that range.
  static const char* PickObjective(int level);
  // The time limit in seconds of `level` (1..10), 0 outside that range.
  static int TimeLevel(int level);

  // The name of fish kind `kind` as the catch cards show it ("Cod" for 0), "Fish" past the table.
  static const char* FishKindName(int kind);

  // The application's store identifier: the settings value "app.storeId" of the running engine
  // ("" without one).
  static std::string Package_Name();

  // Flag accessors: setters write the given int, getters answer stored value == 1 (default 0).
  static void SetSoundStatus(int32_t value);
  static bool GetSoundStatus();
  static void SetRateUsStatus(int32_t value);
  static bool GetRateUsStatus();
  static void SetMusicStatus(int32_t value);
  static bool GetMusicStatus();
  static void SetFriend1Status(int32_t value);
  static bool Getfriend1Status();
  static void SetFriend2Status(int32_t value);
  static bool Getfriend2Status();
  static void SetWifeStatus(int32_t value);
  static bool GetWifeStatus();
  static void SetPuppiesAdult(int32_t value);
  static bool GetPuppiesAdult();
};

}  // namespace tw
