#pragma once
// The in-level user interface of "GamePlay" and the referee of a level's end: shows the
// objective with the game almost frozen, offers pause / resume / restart / home, and on a
// reported win or fail pays coins, waits 2 s, shows the outcome dialog, advances the saved
// progress on a first win and sends the level analytics. Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "game/activities/LevelHud.h"
#include "game/flow/Constant.h"
#include "platform/runtime/Engine.h"

namespace tw {

class Image;
class Text;
class AudioSource;
class SceneLoader;
class SoundManager;

class Gameplayhud : public Component, public LevelHud {
 public:
  static constexpr int kLevelCount = Constant::kLevelCount;  // levels the selection screen offers
  static constexpr int kWinCoins = 450;                      // paid at every reported win
  static constexpr float kOutcomeDelay = 2;                  // seconds of game time before an outcome dialog
  static constexpr float kObjectiveTimeScale = 0.00001f;     // the level barely moves behind the objective

  int32_t selectedLevel = 1;                  // level being played ("Selected_level", default 1)
  int32_t unlockedLevel = 1;                  // copy of "unlockLevel"; nothing depends on it
  int32_t timeValue = 0;                      // the level's time figure in seconds, shown in `Timer`
  std::vector<Ref<GameObject>> player;        // the vehicles, indexed by vehicle number
  Ref<Image> parkingFiller;                   // fill bar of the parking finish
  Ref<GameObject> controls;                   // on-screen driving controls
  Ref<GameObject> PauseDialog;                // pause dialog
  Ref<GameObject> LevelComplete;              // level-complete dialog
  Ref<GameObject> LevelFail;                  // level-fail dialog
  Ref<GameObject> Objectivedialog;            // objective dialog
  Ref<Text> Objective;                        // objective text
  Ref<Text> Timer;                            // the level's time figure
  Ref<GameObject> rateUs;                     // rate-us dialog
  std::vector<Ref<Image>> Stars;              // star images of the rate-us dialog
  Ref<GameObject> horn;                       // horn indicator
  Ref<GameObject> SoundManager;               // the object tagged "Sound", found at creation
  Ref<tw::SceneLoader> sceneLoader;           // the scene's inactive loader
  Ref<AudioSource> _actionSoundsAudioSource;  // one-off action sounds for other components
  Ref<Text> FailReasonText;                   // the fail dialog's line on what ended the run
  Ref<Text> CatchesText;                      // the complete dialog's list of this level's catches
  Ref<Text> PickedUpText;                     // the complete dialog's coins picked up in this level
  Ref<GameObject> intro;                      // the intro line, switched on when the objective is first closed
  // Held for the scene; no behaviour.
  int32_t SelectedLevel = 0;
  Ref<GameObject> JoyStick;
  bool isLevelComplete = false;
  Ref<GameObject> GameplayMusic;
  bool isLevelfail = false;
  int32_t temp = 0;
  bool checker = false;

  static void Reflect(TypeBuilder<Gameplayhud>& t);

  // The HUD in use; when none or destroyed, the first one in the loaded scenes (or null).
  static Gameplayhud* Instance();

  void Awake() override;
  void Start() override;
  // Escape (the phone's back key) and P pause and resume during play, as the pause button does.
  void Update() override;
  void OnDestroy() override;

  // Objective dialog with the level's objective (levels 1..20), then the near-frozen time scale.
  void ShowObjective();
  // Levels 1..10: `timeValue` = the level's time limit and `Timer` shows it.
  void setTimer();
  // Back to time scale 1; the first close also brings the intro line in, which types itself and
  // then switches the drive controls, the pause and the help buttons on.
  void CloseObjectiveDialog();
  // During play, the objective dialog again over the near-frozen level; its Play button closes it.
  void OnHelpPressed();
  // Plays `_audioClip` (a clip name) on `_actionSoundsAudioSource`.
  void PlayAudioClip(const std::string& _audioClip) override;
  // `Timer` = minutes and seconds of `timeValue` ("2:30").
  void convertedTime(int32_t timeValue);
  // A reported win: 450 coins at once, the complete dialog 2 s later.
  void ShowLevelCompleteDialog();
  // Unlock step: "unlockLevel" + 1 below 20.
  void IncreaseValue();
  // A reported fail with no cause given: the fail dialog 2 s later.
  void ShowFailedDialog();
  // A reported fail: the fail dialog 2 s later, saying what ended the run (the first report's
  // reason when several arrive).
  void ShowFailedDialog(LevelFailReason reason) override;
  void ReportCatch(int32_t fishKind) override;
  void ReportCoinsPickedUp(int32_t coins) override;
  void OnPausePressed();
  void OnResumePressed();
  void OnRestartPressed();
  void OnHomePressed();
  // Odd or below 2 "Selected_level" plays on in "GamePlay"; otherwise "MainMenu".
  void OnNextPressed();
  void OnBackPressed() {}
  // Horn indicator on for 3 s.
  void hornwork();
  void RateUs();
  // `i` stars: 4 or more opens the store page.
  void RateUs(int32_t i);
  void RateUsLater();

  // Outcomes reported so far in this level (wins, fails), for components that must stop
  // competing once the level is decided (the time limit).
  int winsReported() const { return winsReported_; }
  int failsReported() const { return failsReported_; }

  // Whether the level is being played: the objective closed, no outcome reported, no load begun.
  bool InPlay() const;
  // What ended the run, as the first fail report gave it (Unknown before any).
  LevelFailReason failReason() const { return failReason_; }
  // Catches so far in this level, by fish kind, and the coins collectables paid.
  const std::vector<int32_t>& catches() const { return catches_; }
  int32_t coinsPickedUp() const { return coinsPickedUp_; }

  // The fail dialog's line for `reason`.
  static std::string FailReasonLine(LevelFailReason reason);
  // The complete dialog's catch list: "Cod x2, Tuna", or "None" for no catch.
  static std::string CatchesLine(const std::vector<int32_t>& catchesByKind);

  // Scenes the Next rule picks from.
  static std::string NextSceneFor(int32_t selectedLevelNow);

 private:
  Routine WinSequence();
  Routine FailSequence();
  Routine waitfor();
  // The "Sound" object's manager, or null (logged with the operation's name).
  tw::SoundManager* Sounds(const char* operation);
  void PlaySound(int id, const char* operation);
  void Load(const std::string& scene);
  void OpenStorePage();
  static void SetActive(const Ref<GameObject>& object, bool active);

  // Writes this level's catches and pickups into the complete dialog.
  void ShowLevelSummary();

  int winsReported_ = 0;
  int failsReported_ = 0;
  LevelFailReason failReason_ = LevelFailReason::Unknown;
  std::vector<int32_t> catches_;  // catches by fish kind in this level
  int32_t coinsPickedUp_ = 0;
  bool introStarted_ = false;  // the intro has been switched on in this level
};

}  // namespace tw
