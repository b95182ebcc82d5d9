/*
 * Runs a level's interface from the opening objective to the outcome dialog. Awake reads the
 * chosen level from the preferences and opens the objective over almost stopped time; closing it
 * starts play. Catches, coins, wins and fails come in through the report methods. The first win or
 * fail report makes InPlay false at once, while the dialog and the analytics follow in a coroutine
 * after a delay. The button handlers change the shared time scale, which those coroutines wait on,
 * and hand scene changes to the loader by switching its object on.
 */
#include "game/level/Gameplayhud.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/flow/Constant.h"
#include "game/flow/PlayerPrefsHandler.h"
#include "game/flow/SceneLoader.h"
#include "game/flow/SoundManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/device/Application.h"
#include "platform/log/Log.h"
#include "platform/runtime/Input.h"
#include "platform/runtime/SceneInstance.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/GameAnalyticsController.h"
#include "util/PrefsKeys.h"

namespace tw {

TW_REGISTER_COMPONENT(Gameplayhud);

void Gameplayhud::Reflect(TypeBuilder<Gameplayhud>& t) {
  t.Field("selectedLevel", &Gameplayhud::selectedLevel)
      .Field("unlockedLevel", &Gameplayhud::unlockedLevel)
      .Field("timeValue", &Gameplayhud::timeValue)
      .Field("player", &Gameplayhud::player)
      .Field("parkingFiller", &Gameplayhud::parkingFiller)
      .Field("controls", &Gameplayhud::controls)
      .Field("PauseDialog", &Gameplayhud::PauseDialog)
      .Field("LevelComplete", &Gameplayhud::LevelComplete)
      .Field("LevelFail", &Gameplayhud::LevelFail)
      .Field("Objectivedialog", &Gameplayhud::Objectivedialog)
      .Field("Objective", &Gameplayhud::Objective)
      .Field("Timer", &Gameplayhud::Timer)
      .Field("rateUs", &Gameplayhud::rateUs)
      .Field("Stars", &Gameplayhud::Stars)
      .Field("horn", &Gameplayhud::horn)
      .Field("SoundManager", &Gameplayhud::SoundManager)
      .Field("sceneLoader", &Gameplayhud::sceneLoader)
      .Field("_actionSoundsAudioSource", &Gameplayhud::_actionSoundsAudioSource)
      .Field("FailReasonText", &Gameplayhud::FailReasonText)
      .Field("CatchesText", &Gameplayhud::CatchesText)
      .Field("PickedUpText", &Gameplayhud::PickedUpText)
      .Field("intro", &Gameplayhud::intro)
      .Field("SelectedLevel", &Gameplayhud::SelectedLevel)
      .Field("JoyStick", &Gameplayhud::JoyStick)
      .Field("isLevelComplete", &Gameplayhud::isLevelComplete)
      .Field("GameplayMusic", &Gameplayhud::GameplayMusic)
      .Field("isLevelfail", &Gameplayhud::isLevelfail)
      .Field("temp", &Gameplayhud::temp)
      .Field("checker", &Gameplayhud::checker);
  // Both RateUs overloads go under one name, so each needs the cast to pick its signature.
  // ShowFailedDialog is registered only in the form without a reason, which reports Unknown.
  t.Method("ShowObjective", &Gameplayhud::ShowObjective)
      .Method("setTimer", &Gameplayhud::setTimer)
      .Method("CloseObjectiveDialog", &Gameplayhud::CloseObjectiveDialog)
      .Method("OnHelpPressed", &Gameplayhud::OnHelpPressed)
      .Method("PlayAudioClip", &Gameplayhud::PlayAudioClip)
      .Method("convertedTime", &Gameplayhud::convertedTime)
      .Method("ShowLevelCompleteDialog", &Gameplayhud::ShowLevelCompleteDialog)
      .Method("IncreaseValue", &Gameplayhud::IncreaseValue)
      .Method("ShowFailedDialog", static_cast<void (Gameplayhud::*)()>(&Gameplayhud::ShowFailedDialog))
      .Method("OnPausePressed", &Gameplayhud::OnPausePressed)
      .Method("OnResumePressed", &Gameplayhud::OnResumePressed)
      .Method("OnRestartPressed", &Gameplayhud::OnRestartPressed)
      .Method("OnHomePressed", &Gameplayhud::OnHomePressed)
      .Method("OnNextPressed", &Gameplayhud::OnNextPressed)
      .Method("OnBackPressed", &Gameplayhud::OnBackPressed)
      .Method("hornwork", &Gameplayhud::hornwork)
      .Method("RateUs", static_cast<void (Gameplayhud::*)()>(&Gameplayhud::RateUs))
      .Method("RateUs", static_cast<void (Gameplayhud::*)(int32_t)>(&Gameplayhud::RateUs))
      .Method("RateUsLater", &Gameplayhud::RateUsLater);
}

Gameplayhud* Gameplayhud::Instance() { return SceneInstance<Gameplayhud>::Get(); }

// The order matters: ShowObjective uses `selectedLevel` for the text and the time limit, so the
// preference is read before it. It also leaves the time scale near zero, so the reset to 1 has to
// come first or the level would run behind the dialog.
void Gameplayhud::Awake() {
  if (!SceneInstance<Gameplayhud>::Remembered()) SceneInstance<Gameplayhud>::Remember(this);
  SoundManager = Ref<GameObject>(engine().FindWithTag("Sound"));
  PreferenceStore& prefs = engine().prefs();
  selectedLevel = prefs.GetInt(PrefsKeys::kSelectedLevel, 1);
  unlockedLevel = PlayerPrefsHandler::UnlockedLevel();
  Time::SetTimeScale(1.0f);
  ShowObjective();
  // Every gameplay scene is meant to carry an analytics controller; a scene without one still
  // plays, the start event is lost and that is said once here.
  if (GameAnalyticsController* analytics = GameAnalyticsController::Instance()) {
    analytics->LevelStartEvent(0, 0, selectedLevel);
  } else {
    Log::Error("Gameplayhud: no GameAnalyticsController; level start of " + std::to_string(selectedLevel) +
               " not reported");
  }
}

void Gameplayhud::Start() { Application::SetTargetFrameRate(300); }

// The pause dialog is tested first because InPlay does not look at it: a paused level still counts
// as in play, and asking InPlay first would pause again instead of resuming.
void Gameplayhud::Update() {
  if (!Input::GetKeyDown(KeyCode::Escape) && !Input::GetKeyDown(KeyCode::P)) return;
  if (PauseDialog && PauseDialog->activeSelf()) {
    OnResumePressed();
  } else if (InPlay()) {
    OnPausePressed();
  }
}

// The counters rise as soon as an outcome is reported, so this turns false during the delay before
// the outcome dialog too. Load switches the loader's object on, which is why an active loader
// means that a scene change has begun. Dialogs or loaders that are not set do not block play.
bool Gameplayhud::InPlay() const {
  if (winsReported_ > 0 || failsReported_ > 0) return false;
  if (Objectivedialog && Objectivedialog->activeSelf()) return false;
  return !(sceneLoader && sceneLoader->gameObject().activeSelf());
}

void Gameplayhud::OnDestroy() { SceneInstance<Gameplayhud>::Forget(this); }

void Gameplayhud::ShowObjective() {
  if (selectedLevel >= 1 && selectedLevel <= kLevelCount) {
    SetActive(Objectivedialog, true);
    if (Objective) Objective->text = Constant::PickObjective(selectedLevel);
    setTimer();
  } else {
    Log::Warning("Gameplayhud: level " + std::to_string(selectedLevel) + " has no objective");
  }
  // Not 0: the level settles (physics, cameras) behind the dialog without visibly moving.
  Time::SetTimeScale(kObjectiveTimeScale);
}

// A limit of 0 or less means the level has none: `timeValue` and the text then stay as they were.
// The figure is written as plain seconds, so a limit of 150 shows "150"; convertedTime is the one
// that writes "2:30".
void Gameplayhud::setTimer() {
  const int limit = Constant::TimeLevel(selectedLevel);
  if (limit <= 0) return;
  timeValue = limit;
  if (Timer) Timer->text = std::to_string(timeValue);
}

void Gameplayhud::CloseObjectiveDialog() {
  Time::SetTimeScale(1.0f);
  SetActive(Objectivedialog, false);
  PlaySound(0, "CloseObjectiveDialog");
  // The intro waits its 2.5 s in game time, which stands almost still behind the objective, so it
  // starts only now; once per level, as the help button reopens the same dialog.
  if (!introStarted_) {
    introStarted_ = true;
    SetActive(intro, true);
  }
}

void Gameplayhud::OnHelpPressed() {
  if (!InPlay()) return;
  PlaySound(0, "OnHelpPressed");
  SetActive(Objectivedialog, true);
  Time::SetTimeScale(kObjectiveTimeScale);
}

// One source serves every caller, so a new clip takes the place of the one set before.
void Gameplayhud::PlayAudioClip(const std::string& _audioClip) {
  if (!_actionSoundsAudioSource) {
    Log::Error("Gameplayhud: no action sound source for '" + _audioClip + "'");
    return;
  }
  _actionSoundsAudioSource->clip = _audioClip;
  _actionSoundsAudioSource->Play();
}

// Seconds are padded to two digits: 125 gives floor(125 / 60.0) = 2 minutes and 125 - 120 = 5
// seconds, shown as "2:05".
void Gameplayhud::convertedTime(int32_t value) {
  const int minutes = static_cast<int>(std::floor(value / 60.0));
  const int seconds = value - 60 * minutes;
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%d:%02d", minutes, seconds);
  if (Timer) Timer->text = buffer;
}

void Gameplayhud::ShowLevelCompleteDialog() {
  // Counted before the coroutine's delay, so InPlay and winsReported() show the decided level at
  // once and the back key can no longer open the pause dialog.
  ++winsReported_;
  StartCoroutine(WinSequence(), "WinSequence");
  // A direct write: the coin display catches up when the complete dialog's counter runs.
  PlayerPrefsHandler::AddCoins(kWinCoins);
}

// Runs its wait in game time, so a time scale of 0 holds the outcome back. The catches and coins
// are written after the wait and before the dialog shows, so anything reported during the delay is
// still listed.
Routine Gameplayhud::WinSequence() {
  co_await WaitForSeconds(kOutcomeDelay);
  PreferenceStore& prefs = engine().prefs();
  // Offered after a win of level 2 only, and no more once the stored flag is 1, which the rating
  // handlers set.
  if (selectedLevel == 2 && prefs.GetInt(PrefsKeys::kRateUs, 0) != 1) SetActive(rateUs, true);
  ShowLevelSummary();
  SetActive(LevelComplete, true);
  // Read afresh from the store for the progress step, while `selectedLevel` keeps the level just
  // played, so the analytics event below still names that one after the stored selection has moved
  // on. With level 3 selected and 3 unlocked, both move to 4; a replay of level 2 with 3 unlocked
  // changes neither.
  const int32_t selectedNow = prefs.GetInt(PrefsKeys::kSelectedLevel, 1);
  // Only a first win of the newest unlocked level moves the progress on.
  if (selectedNow < kLevelCount && PlayerPrefsHandler::UnlockedLevel() == selectedNow) {
    Log::Info("increment in unlock value");
    prefs.SetInt(PrefsKeys::kSelectedLevel, selectedNow + 1);
    IncreaseValue();
  }
  PlaySound(1, "level complete");
  if (GameAnalyticsController* analytics = GameAnalyticsController::Instance()) {
    analytics->LevelCompleteEvent(0, 0, selectedLevel);
  } else {
    Log::Error("Gameplayhud: no GameAnalyticsController; level complete not reported");
  }
}

// Stops at kLevelCount, so the stored value cannot be raised past the last level.
void Gameplayhud::IncreaseValue() {
  PreferenceStore& prefs = engine().prefs();
  const int32_t unlock = PlayerPrefsHandler::UnlockedLevel();
  if (unlock >= kLevelCount) return;
  prefs.SetInt(PrefsKeys::kUnlockLevel, unlock + 1);
  Log::Info("Gameplay ma unlock value" + std::to_string(unlock + 1));
}

void Gameplayhud::ShowFailedDialog() { ShowFailedDialog(LevelFailReason::Unknown); }

void Gameplayhud::ShowFailedDialog(LevelFailReason reason) {
  // The first report ended the run; later ones (a hit after the clock ran out) do not rewrite it.
  if (failsReported_ == 0) failReason_ = reason;
  ++failsReported_;
  // The coroutine takes its line from `failReason_` when the delay is over, not from this call's
  // argument, so a later report cannot put another reason in the dialog.
  StartCoroutine(FailSequence(), "FailSequence");
}

// The list grows to fit the highest kind seen, with zeros in the gaps: a first catch of kind 2
// gives {0, 0, 1}. A negative kind is dropped before the cast, which would turn it into a huge
// index.
void Gameplayhud::ReportCatch(int32_t fishKind) {
  if (fishKind < 0) return;
  if (catches_.size() <= static_cast<size_t>(fishKind)) catches_.resize(static_cast<size_t>(fishKind) + 1, 0);
  ++catches_[static_cast<size_t>(fishKind)];
}

void Gameplayhud::ReportCoinsPickedUp(int32_t coins) { coinsPickedUp_ += coins; }

// With no default label, a compiler can warn when a new reason is added without a line. Unknown
// leaves the switch for the neutral sentence at the end.
std::string Gameplayhud::FailReasonLine(LevelFailReason reason) {
  switch (reason) {
    case LevelFailReason::TimeUp:
      return "Time's up! The clock ran out before the finish.";
    case LevelFailReason::OutOfPower:
      return "Out of power! Too many hits on obstacles.";
    case LevelFailReason::HitByTraffic:
      return "Hit by traffic! Keep clear of other vehicles.";
    case LevelFailReason::Unknown:
      break;
  }
  return "The run is over.";
}

// Kinds come out in index order and those without a catch are skipped: {2, 0, 1} gives the name of
// kind 0 with " x2", a comma, then the name of kind 2 with no number.
std::string Gameplayhud::CatchesLine(const std::vector<int32_t>& catchesByKind) {
  std::string line;
  for (size_t kind = 0; kind < catchesByKind.size(); ++kind) {
    const int32_t count = catchesByKind[kind];
    if (count <= 0) continue;
    if (!line.empty()) line += ", ";
    line += Constant::FishKindName(static_cast<int>(kind));
    if (count > 1) line += " x" + std::to_string(count);
  }
  return line.empty() ? "None" : line;
}

void Gameplayhud::ShowLevelSummary() {
  if (CatchesText) CatchesText->text = CatchesLine(catches_);
  if (PickedUpText) PickedUpText->text = std::to_string(coinsPickedUp_);
}

Routine Gameplayhud::FailSequence() {
  co_await WaitForSeconds(kOutcomeDelay);
  PlaySound(2, "level fail");
  if (FailReasonText) FailReasonText->text = FailReasonLine(failReason_);
  SetActive(LevelFail, true);
  if (GameAnalyticsController* analytics = GameAnalyticsController::Instance()) {
    analytics->LevelFailEvent(0, 0, selectedLevel);
  } else {
    Log::Error("Gameplayhud: no GameAnalyticsController; level fail not reported");
  }
}

void Gameplayhud::OnPausePressed() {
  if (!Sounds("OnPausePressed")) return;
  PlaySound(0, "OnPausePressed");
  // Stops game time altogether, and with it each coroutine here that waits on it.
  Time::SetTimeScale(0.0f);
  SetActive(PauseDialog, true);
}

void Gameplayhud::OnResumePressed() {
  if (!Sounds("OnResumePressed")) return;
  PlaySound(0, "OnResumePressed");
  Time::SetTimeScale(1.0f);
  SetActive(PauseDialog, false);
}

void Gameplayhud::OnRestartPressed() {
  if (!Sounds("OnRestartPressed")) return;
  PlaySound(0, "OnRestartPressed");
  // The loader waits on game time: a restart from the pause dialog must run the clock again.
  Time::SetTimeScale(1.0f);
  SetActive(PauseDialog, false);
  Load(Constant::GameplayScreen);
}

void Gameplayhud::OnHomePressed() {
  if (!Sounds("OnHomePressed")) return;
  PlaySound(0, "OnHomePressed");
  // Set back before Load for the same reason as in OnRestartPressed: the loader's wait would not
  // end at scale 0.
  Time::SetTimeScale(1.0f);
  SetActive(PauseDialog, false);
  Load(Constant::HomeScreen);
}

std::string Gameplayhud::NextSceneFor(int32_t selectedLevelNow) { return Constant::NextSceneAfter(selectedLevelNow); }

void Gameplayhud::OnNextPressed() {
  if (!Sounds("OnNextPressed")) return;
  PlaySound(0, "OnNextPressed");
  unlockedLevel = engine().prefs().GetInt(PrefsKeys::kUnlockLevel, 0);
  Load(NextSceneFor(PlayerPrefsHandler::CurrentLevel()));
}

void Gameplayhud::hornwork() {
  SetActive(horn, true);
  StartCoroutine(waitfor(), "waitfor");
}

// The three seconds are game time, so pausing keeps the indicator up until play resumes.
Routine Gameplayhud::waitfor() {
  co_await WaitForSeconds(3);
  SetActive(horn, false);
}

void Gameplayhud::RateUs() {
  if (!Sounds("RateUs")) return;
  PlaySound(0, "RateUs");
  SetActive(rateUs, false);
  engine().prefs().SetInt(PrefsKeys::kRateUs, 1);
  OpenStorePage();
}

// Fewer than 4 stars closes the dialog and stores the flag without leaving the game. The early
// return also keeps negative numbers away from the cast to size_t below.
void Gameplayhud::RateUs(int32_t i) {
  if (!Sounds("RateUs")) return;
  PlaySound(0, "RateUs");
  if (i < 4) {
    SetActive(rateUs, false);
    engine().prefs().SetInt(PrefsKeys::kRateUs, 1);
    return;
  }
  // Bounded by the images placed in the scene: 5 stars asked with 4 images lights 4 and logs the
  // difference.
  const size_t shown = std::min(static_cast<size_t>(i), Stars.size());
  if (shown < static_cast<size_t>(i)) {
    Log::Warning("Gameplayhud: " + std::to_string(i) + " stars asked, " + std::to_string(Stars.size()) + " placed");
  }
  for (size_t s = 0; s < shown; ++s) {
    if (Stars[s]) Stars[s]->gameObject().SetActive(true);
  }
  SetActive(rateUs, false);
  engine().prefs().SetInt(PrefsKeys::kRateUs, 1);
  OpenStorePage();
}

void Gameplayhud::RateUsLater() {
  if (!Sounds("RateUsLater")) return;
  PlaySound(0, "RateUsLater");
  SetActive(rateUs, false);
  engine().prefs().SetInt(PrefsKeys::kRateUs, 1);
}

// The class is written tw::SoundManager because the field of the same name hides it inside this
// class. The button handlers call this first and do nothing more when it returns null, so a press
// without a sound manager leaves only the log line.
tw::SoundManager* Gameplayhud::Sounds(const char* operation) {
  tw::SoundManager* manager = SoundManager ? SoundManager->GetComponent<tw::SoundManager>() : nullptr;
  if (!manager) {
    // Found again in case the "Sound" object arrived after the HUD (a later additive load).
    SoundManager = Ref<GameObject>(engine().FindWithTag("Sound"));
    manager = SoundManager ? SoundManager->GetComponent<tw::SoundManager>() : nullptr;
  }
  if (!manager) Log::Error(std::string("Gameplayhud: no \"Sound\" object for ") + operation);
  return manager;
}

void Gameplayhud::PlaySound(int id, const char* operation) {
  if (tw::SoundManager* manager = Sounds(operation)) manager->PlaySound(id);
}

void Gameplayhud::Load(const std::string& scene) {
  if (!sceneLoader) {
    Log::Error("Gameplayhud: no scene loader to open " + scene);
    return;
  }
  // The scene name goes in before the object is switched on, so the loader has it by the time it
  // becomes active. From then on InPlay is false.
  sceneLoader->sceneName_s = scene;
  sceneLoader->gameObject().SetActive(true);
}

void Gameplayhud::OpenStorePage() {
  Application::OpenURL(std::string(Constant::kStorePageLinkPrefix) + Constant::Package_Name());
}

// Lets callers pass references the scene may leave empty; those are skipped.
void Gameplayhud::SetActive(const Ref<GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

}  // namespace tw
