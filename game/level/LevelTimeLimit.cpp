#include "game/level/LevelTimeLimit.h"

#include "game/flow/Constant.h"
#include "game/level/Gameplayhud.h"
#include "game/level/Timer.h"
#include "platform/log/Log.h"
#include "util/PrefsKeys.h"

namespace tw {

TW_REGISTER_COMPONENT(LevelTimeLimit);

void LevelTimeLimit::Reflect(TypeBuilder<LevelTimeLimit>& t) {
  t.Field("timer", &LevelTimeLimit::timer).Field("clock", &LevelTimeLimit::clock);
  t.Method("TimesUp", &LevelTimeLimit::TimesUp);
}

void LevelTimeLimit::Start() {
  level_ = engine().prefs().GetInt(PrefsKeys::kSelectedLevel, 1);
  limitSeconds_ = Constant::TimeLevel(level_);
  if (limitSeconds_ > 0) {
    if (clock) clock->SetActive(true);
    // The full time shows behind the objective dialog; it starts counting when play starts.
    if (timer) timer->CurrentTime = static_cast<float>(limitSeconds_) * Timer::kUnitsPerSecond;
    return;
  }
  if (timer) timer->SetEnabled(false);
  if (clock) clock->SetActive(false);
}

void LevelTimeLimit::Update() {
  if (limitSeconds_ <= 0 || !timer) return;
  Gameplayhud* hud = Gameplayhud::Instance();
  if (!hud) return;
  if (!started_) {
    // The clock starts with play: when the player has closed the objective.
    if (hud->Objectivedialog && hud->Objectivedialog->activeSelf()) return;
    started_ = true;
    timer->StartTimer(static_cast<float>(limitSeconds_) * Timer::kUnitsPerSecond);
    return;
  }
  // A level decided some other way keeps its clock where it stopped.
  if (timer->isRunning && (hud->winsReported() > 0 || hud->failsReported() > 0)) timer->StopTimer();
}

void LevelTimeLimit::TimesUp() {
  if (reported_) return;
  Gameplayhud* hud = Gameplayhud::Instance();
  if (!hud) {
    Log::Error("LevelTimeLimit: time is up on level " + std::to_string(level_) + " but there is no Gameplayhud");
    return;
  }
  if (hud->winsReported() > 0 || hud->failsReported() > 0) return;
  reported_ = true;
  Log::Info("LevelTimeLimit: time is up on level " + std::to_string(level_));
  hud->ShowFailedDialog(LevelFailReason::TimeUp);
}

}  // namespace tw
