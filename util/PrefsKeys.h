#pragma once
// Every key the game keeps in the preference store, in one place. Keys are exact, case-sensitive
// strings; a read that finds nothing returns the default of its call site (noted per key where
// the game agrees on one). Flags are ints with 1 meaning set.

#include <cstdint>
#include <string>
#include <string_view>

namespace tw::PrefsKeys {

// --- progress ---
inline constexpr const char* kCoins = "Coins";              // int, 0: coin balance
inline constexpr const char* kUnlockLevel = "unlockLevel";  // int, 1: highest playable level
inline constexpr const char* kSelectedLevel =
    "Selected_level";  // int, 1-based chosen level (1 in loader/HUD, 0 in PlayerPrefsHandler)
inline constexpr const char* kEnvironmentNo = "EnvironmentNo";  // int, 0: 0 = "Environment_1", else "Environment_2"
inline constexpr const char* kSelectedVehicleNum = "SelectedVehicleNum";  // int, 0: vehicle to drive
inline constexpr const char* kVehicleBuyPrefix = "VehicleBuy";            // + index; int, 0: 1 when owned
inline constexpr const char* kCash = "Cash";                              // int, 0: second currency
inline constexpr const char* kTimeString = "TimeString";                  // string: last collection time stamp

// --- first run and dialogs ---
inline constexpr const char* kRateUs = "RateUs";                // int, 0: 1 once a rate-us dialog was answered
inline constexpr const char* kUserName = "UserName";            // string, "": player's name
inline constexpr const char* kNameEnter = "NameEnter";          // int, 0: non-zero once the name dialog was shown
inline constexpr const char* kPrivacyPolicy = "PrivacyPolicy";  // int, 0: 1 when the privacy panel was accepted

// --- sound ---
inline constexpr const char* kSound = "Sound";              // int, 0: 1 silences SoundManager.PlaySound
inline constexpr const char* kMenuMusic = "MenuMusic";      // int, 0: menu-music flag
inline constexpr const char* kMusicStatus = "MusicStatus";  // int, 0: 1 after the music-off button
inline constexpr const char* kSoundStatus = "SoundStatus";  // int, 0: 1 after sound-off, 0 after sound-on
inline constexpr const char* kVol = "vol";                  // int, 0: non-zero mutes the whole game
inline constexpr const char* kSoundOnOff = "SoundOnOff";    // int, 0: 1 enables the "Canvas" audio sources
inline constexpr const char* kVolumeValueFromSlider = "volumevaluefromslider";  // float, 0.5: settings volume 0..1

// --- device and quality ---
inline constexpr const char* kMobileRam = "MobileRam";                            // int, device graphics memory in MB
inline constexpr const char* kPostProcessingSettings = "PostProcessingSettings";  // int, 0: post-processing tier
inline constexpr const char* kCurrentQualitySettings = "CurrentQualitySettings";  // int, 0: engine quality level
inline constexpr const char* kCurrentScriptQualitySettings = "CurrentScriptQualitySettings";  // int, 0: script tier
inline constexpr const char* kIsResSetted = "IsResSetted";  // int, 0: 1 once width/height are captured
inline constexpr const char* kWidth = "width";              // int, 0: native screen width
inline constexpr const char* kHeight = "height";            // int, 0: native screen height

// --- consent, ads and analytics ---
inline constexpr const char* kIsConsentSetted = "IsConsentSetted";    // int, 0: 1 once consent was answered
inline constexpr const char* kConsentValue = "ConsentValue";          // int, 0: 1 = consent given
inline constexpr const char* kGetWatchVideoPrefix = "GetWatchVideo";  // + offer index; int, 0: videos toward that offer
inline constexpr const char* kTroasPrefix = "tROAS";                  // + ad string; string, "0": ad-revenue total
inline constexpr const char* kSessionCount = "SessionCount";          // int, 0: app starts
inline constexpr const char* kTotalPlayTimeMinutes = "totalPlayTimeMinutes";  // int, 0: play time in whole seconds
inline constexpr const char* kLocalNotifications =
    "LocalNotifications";  // string, "[]": scheduled notifications (JSON), kept by the notification layer
inline constexpr const char* kNotificationPermission =
    "NotificationPermission";  // string, "": the phone's remembered answer ("granted", "denied"), kept by the
                               // permission layer

// --- play ---
inline constexpr const char* kFishPrefix = "Fish";                // + fish index; int, 0: catches of that kind
inline constexpr const char* kRace = "race";                      // float: drive button, 1 / -1 / 0
inline constexpr const char* kMove = "move";                      // float: steer button, -1 / 1 / 0
inline constexpr const char* kBrake = "brake";                    // float: brake button, 1 / 0
inline constexpr const char* kCam = "cam";                        // float: camera button, 1
inline constexpr const char* kLevelNo = "LevelNo";                // int, 0: never written
inline constexpr const char* kCurrentEpisode = "CurrentEpisode";  // int, 0: never written
inline constexpr const char* kAuto = "Auto";                      // int, 0: never written; vehicle child index
inline constexpr const char* kCount = "Count";                    // int, 0: never written
inline constexpr const char* kRot = "rot";                        // float, 0: never written; wheel spin input
inline constexpr const char* kGameOver = "GameOver";              // string: "Crashed" after a crash
inline constexpr const char* kEarning = "Earning";                // int: 0 after a crash

// --- counters offered by PlayerPrefsHandler (int, 0) ---
inline constexpr const char* kMainMenuPannelToShow = "MainMenuPannelToShow";
inline constexpr const char* kPannelsShown = "PannelsShown";
inline constexpr const char* kContinuesLevelFailed = "ContinuesLevelFailed";
inline constexpr const char* kBackFromGamePlayLevel2 = "BackFromGamePlayLevel2";
inline constexpr const char* kDiamonds = "Diamonds";
inline constexpr const char* kTotalLevelsCompleted = "totalLevelsCompleted";
inline constexpr const char* kCurrentSelectedCharacter = "currentSelectedCharacterString";
inline constexpr const char* kTotalEnemiesKills = "totalEnemiesKills";
inline constexpr const char* kTotalHeadShotKills = "totalHeadShotKills";
inline constexpr const char* kCharacterUnlockedPrefix = "ChracterUnlocked";  // + index: non-zero when unlocked
inline constexpr const char* kWeaponPrefix = "Weapon";                       // + index: 1 when purchased
inline constexpr const char* kAchProgressPrefix = "AchProgress";             // + id: achievement progress

// --- flags with accessors in Constant (int, 0) ---
inline constexpr const char* kFriend1 = "friend1";
inline constexpr const char* kFriend2 = "friend2";
inline constexpr const char* kWife = "Wife";
inline constexpr const char* kAdult = "Adult";

// A numbered key: `prefix` followed by the decimal digits of `index` ("VehicleBuy", 3 -> "VehicleBuy3").
inline std::string Key(std::string_view prefix, int32_t index) {
  std::string key(prefix);
  key += std::to_string(index);
  return key;
}

// A key with a text suffix ("tROAS" + ad string).
inline std::string Key(std::string_view prefix, std::string_view suffix) {
  std::string key(prefix);
  key += suffix;
  return key;
}

}  // namespace tw::PrefsKeys
