/*
 * Plays whole levels against the gameplay HUD and checks what the player would see and what is
 * stored: dialogs, coins, level progress, reported events and the time scale. Scenes are built as
 * JSON. A test opens a level by writing its numbers to the prefs and loading that JSON, usually
 * closes the objective dialog to start play, then triggers an outcome or a button and steps frames
 * until the effect is due. The prefs, the event record and the time scale outlive a single level,
 * so tests that open several levels reset or allow for what the last one left.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/flow/Constant.h"
#include "game/flow/SceneLoader.h"
#include "game/level/Gameplayhud.h"
#include "game/level/LevelFail.h"
#include "game/level/LevelTimeLimit.h"
#include "game/level/collision.h"
#include "platform/log/Log.h"
#include "platform/physics/Collision.h"
#include "platform/runtime/Input.h"
#include "platform/sdk/analytics/AnalyticsRecord.h"
#include "platform/ui/Text.h"
#include "tests/support/RunFor.h"
#include "tests/support/SceneJson.h"

namespace tw {
namespace {

// The step is fixed at one sixtieth of a second, so waits such as 1.9 s and 2.1 s fall on a known
// side of a 2 s delay.
constexpr double kDt = 1.0 / 60.0;

using test::Comp;
using test::Obj;

Json TextObj(const std::string& name, const std::string& text = "") {
  return Obj(name, {Comp("Text", {{"text", text}})});
}

// Entry n pays 10 * n coins and 3 * n experience.
Json Rewards(int per) {
  // There are 21 entries, 0 to 20, so a level number is its own index: Rewards(10) holds 20 at
  // entry 2.
  Json out = Json::array();
  for (int level = 0; level <= 20; ++level) out.push_back(level * per);
  return out;
}

// The gameplay HUD as the shipped template lays it out, cut to what the referee reads.
Json GamePlayScene(bool withSound = true) {
  // References are written as paths from the scene root, so renaming an object in the tree below
  // means changing its path here too.
  Json counterFields = {{"bonusValue", "HUD/Complete/Bonus"},
                        {"xpValue", "HUD/Complete/Xp"},
                        {"totalCoinsValue", "HUD/Complete/Total"},
                        {"buttonsToEnable", Json::array({"HUD/Complete/Next"})},
                        {"levelRewards", Rewards(10)},
                        {"xpRewards", Rewards(3)}};
  Json hudFields = {{"PauseDialog", "HUD/Pause"},
                    {"LevelComplete", "HUD/Complete"},
                    {"LevelFail", "HUD/Fail"},
                    {"Objectivedialog", "HUD/ObjectiveDialog"},
                    {"Objective", "HUD/ObjectiveDialog/Text"},
                    {"Timer", "HUD/Clock"},
                    {"rateUs", "HUD/RateUs"},
                    {"horn", "HUD/Horn"},
                    {"sceneLoader", "HUD/Loader"}};
  // The last argument of Obj switches the object off. Dialogs, the horn, the Next button and the
  // loader begin that way, so a test can see the HUD turn them on. "Clock" carries the marker text
  // "as placed" to show whether the figure was ever written. Timer and LevelTimeLimit share one
  // object, and gController names that same object, so the timer's "TimesUp" message reaches the
  // time limit beside it.
  Json hud = Obj(
      "HUD", {Comp("Gameplayhud", hudFields)},
      {Obj("ObjectiveDialog", {}, {TextObj("Text")}, false), TextObj("Clock", "as placed"), Obj("Pause", {}, {}, false),
       Obj("Complete", {Comp("LevelWin", counterFields)},
           {TextObj("Bonus"), TextObj("Xp"), TextObj("Total"), Obj("Next", {}, {}, false)}, false),
       Obj("Fail", {Comp("LevelFailPannel")}, {}, false), Obj("RateUs", {}, {}, false), Obj("Horn", {}, {}, false),
       Obj("Loader",
           {Comp("SceneLoader",
                 {{"waitTimeToLoad", 0.5}, {"executeInStart", true}, {"autoLoadNextSceneOnComplete", true}})},
           {}, false),
       Obj("TimeLimit", {Comp("Timer", {{"TimerText", "HUD/Clock"}, {"gController", "HUD/TimeLimit"}}),
                         Comp("LevelTimeLimit", {{"timer", "HUD/TimeLimit"}, {"clock", "HUD/Clock"}})})});
  Json boat =
      Obj("Boat", {Comp("LevelFail", {{"GPH", "HUD"}, {"Fire", "Boat/Fire"}}), Comp("collision")}, {Obj("Fire")});
  Json objects = Json::array({hud, boat, Obj("Analytics", {Comp("GameAnalyticsController")})});
  if (withSound) {
    Json sound = Obj("SoundManager",
                     {Comp("AudioSource", {{"playOnAwake", false}}),
                      Comp("SoundManager", {{"buttonClickSound", "click"}, {"SoundAudioSource", "SoundManager"}})});
    // The buttons look the sound object up by this tag; without it a press only logs an error.
    sound["tag"] = "Sound";
    objects.push_back(sound);
  }
  return Json{{"objects", objects}};
}

// Gives each test its own engine. Call Open before using hud or Child, and Play before measuring
// game seconds.
class HudTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Tests that leave the level end in one of these two scenes by name, so both have to be known
    // to the engine first.
    engine.scenes().LoadSceneFromJson("MainMenu", Json{{"objects", Json::array({Obj("Menu")})}});
    engine.scenes().LoadSceneFromJson("GameOver", Json{{"objects", Json::array({Obj("Crashed")})}});
  }
  // Opens "GamePlay" on `level` with `unlock` levels unlocked.
  void Open(int level, int unlock, bool withSound = true) {
    // The prefs come before the load because the HUD reads its level when it is created; written
    // later, they would not affect this level.
    engine.prefs().SetInt("Selected_level", level);
    engine.prefs().SetInt("unlockLevel", unlock);
    ASSERT_TRUE(engine.scenes().LoadSceneFromJson("GamePlay", GamePlayScene(withSound)));
    engine.Frame(kDt);
    // Taken again after each load, so a test that opens several levels works on the latest HUD.
    hud = Gameplayhud::Instance();
    ASSERT_NE(hud, nullptr);
  }
  // A level opens behind its objective with time at kObjectiveTimeScale. Closing the dialog brings
  // the scale back to 1, and the frame lets the HUD act on it.
  void Play() {
    hud->CloseObjectiveDialog();
    engine.Frame(kDt);
  }
  void Run(double seconds) { test::RunFor(engine, seconds, kDt); }
  // The result of Find is dereferenced directly, so the name must exist under the HUD;
  // switched-off children are found as well.
  GameObject* Child(const std::string& name) { return &hud->transform().Find(name)->gameObject(); }
  int Pref(const char* key, int def) { return engine.prefs().GetInt(key, def); }
  // Reads the whole record so far, in order, including events from levels opened earlier in the
  // same test. That is why the win table looks at back() and not at the size.
  std::vector<AnalyticsEvent> Progression(const std::string& status) {
    std::vector<AnalyticsEvent> out;
    for (const auto& e : AnalyticsRecord::Of(engine).Query("GameAnalytics")) {
      if (e.name == "progression" && e.params["status"] == status) out.push_back(e);
    }
    return out;
  }
  std::string Active() { return engine.scenes().activeScene().name; }

  Engine engine;
  Gameplayhud* hud = nullptr;
};

// The first two numbers are the prefs before the win and the "After" numbers the prefs once the
// dialog is open; next is the scene that the Next button chooses.
struct FirstWinCase {
  int level;
  int unlock;
  bool rateUsAnswered;
  int selectedAfter;
  int unlockAfter;
  const char* next;
  bool rateUsShown;
};

TEST_F(HudTest, WinsPayAtOnceShowTheDialogAfterTwoSecondsAndAdvanceOnlyTheNewestLevel) {
  // Level and unlock move together when the newest level is won, as in 8 to 9, but 20 is the last
  // and stays. A replay of 3 with 6 unlocked changes neither. The rating prompt shows in one row
  // only: level 2 with no answer stored.
  const FirstWinCase cases[] = {
      {1, 1, false, 2, 2, "MainMenu", false},   {2, 2, false, 3, 3, "GamePlay", true},
      {2, 2, true, 3, 3, "GamePlay", false},    {8, 8, false, 9, 9, "GamePlay", false},
      {9, 9, false, 10, 10, "MainMenu", false}, {20, 20, false, 20, 20, "MainMenu", false},
      {3, 6, false, 3, 6, "GamePlay", false},  // a replay below the newest unlocked level
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level) + " unlock " + std::to_string(c.unlock));
    // The cases share one engine, so without this reset the second win would read 900 coins
    // instead of 450.
    engine.prefs().SetInt("Coins", 0);
    engine.prefs().SetInt("RateUs", c.rateUsAnswered ? 1 : 0);
    Open(c.level, c.unlock);
    Play();
    hud->ShowLevelCompleteDialog();
    // No frame has run since the call, so the pay does not wait for the dialog.
    EXPECT_EQ(Pref("Coins", 0), 450);
    // 1.9 s and then 0.2 s more lie on either side of the 2 s delay. The level prefs must still be
    // the old ones before it and change together with the dialog.
    Run(1.9);
    EXPECT_FALSE(Child("Complete")->activeSelf());
    EXPECT_EQ(Pref("Selected_level", 0), c.level);
    Run(0.2);
    EXPECT_TRUE(Child("Complete")->activeSelf());
    EXPECT_EQ(Child("RateUs")->activeSelf(), c.rateUsShown);
    EXPECT_EQ(Pref("Selected_level", 0), c.selectedAfter);
    EXPECT_EQ(Pref("unlockLevel", 0), c.unlockAfter);
    ASSERT_FALSE(Progression("Complete").empty());
    // The event names the level that was played, not the one now selected: after winning level 1
    // it says "LevelNo1" while "Selected_level" is already 2.
    EXPECT_EQ(Progression("Complete").back().params["progression03"], "LevelNo" + std::to_string(c.level));

    // No frames follow, so only the choice of scene is checked and the next case can open its own
    // level.
    hud->OnNextPressed();
    EXPECT_EQ(hud->sceneLoader->sceneName_s, c.next);
    EXPECT_TRUE(hud->sceneLoader->gameObject().activeSelf());
  }
}

TEST_F(HudTest, LevelStartIsReportedWhenTheHudIsCreated) {
  Open(7, 7);
  auto starts = Progression("Start");
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0].params["progression01"], "ModeNo0");
  EXPECT_EQ(starts[0].params["progression02"], "EnvironmentNo0");
  EXPECT_EQ(starts[0].params["progression03"], "LevelNo7");
}

TEST_F(HudTest, TwoCompletionReportsPayTwiceAndAdvanceTwice) {
  Open(1, 1);
  Play();
  // Each call pays 450 at once and brings its own advance. The first moves 1 to 2, and the second
  // finds 2 to be the newest level and moves it to 3.
  hud->ShowLevelCompleteDialog();
  hud->ShowLevelCompleteDialog();
  EXPECT_EQ(Pref("Coins", 0), 900);
  Run(2.1);
  EXPECT_EQ(Pref("Selected_level", 0), 3);
  EXPECT_EQ(Pref("unlockLevel", 0), 3);
  EXPECT_EQ(Progression("Complete").size(), 2u);
}

TEST_F(HudTest, CompleteCounterPaysTheNewLevelsBonusAndCountsSmallTotalsToTheEnd) {
  Open(1, 1);
  Play();
  hud->ShowLevelCompleteDialog();
  Run(2.1);
  // Counting starts 1 s after the dialog; three counts of about 20 steps of 0.02 s follow.
  Run(1.0 + 3 * 21 * 0.02 + 0.5);
  // "Selected_level" is 2 once the dialog opens: entry 2 is 20 coins and 6 experience (a target
  // below 20 still ends).
  EXPECT_EQ(Child("Complete")->transform().Find("Bonus")->gameObject().GetComponent<Text>()->text, "20");
  EXPECT_EQ(Child("Complete")->transform().Find("Xp")->gameObject().GetComponent<Text>()->text, "6");
  // The win paid 450 and the dialog adds the 20 of entry 2, so the label and the stored balance
  // both have to read 470.
  EXPECT_EQ(Child("Complete")->transform().Find("Total")->gameObject().GetComponent<Text>()->text, "470");
  EXPECT_EQ(Pref("Coins", 0), 470);
  // Next began switched off and is listed in buttonsToEnable; it has to be on after the counts, or
  // the player could not go on.
  EXPECT_TRUE(Child("Complete")->transform().Find("Next")->gameObject().activeSelf());
}

// Coins a player can pile up stop at the most an int holds; a stored "unlockLevel" of 0 (which
// would lock every level for good) is read as 1, so winning level 1 opens level 2.
TEST_F(HudTest, ARichWinStopsAtTheMostCoinsAndALockedProfileStillMovesOn) {
  // Only 47 coins fit below 2147483647, so adding the win's 450 would overflow without the cap.
  engine.prefs().SetInt("Coins", 2147483600);
  Open(1, 0);
  Play();
  hud->ShowLevelCompleteDialog();
  EXPECT_EQ(Pref("Coins", 0), INT32_MAX);
  // The sum is 2.1 s for the dialog, 1 s before counting, 1.26 s for three counts and 0.5 s to
  // spare, 4.86 s in all.
  Run(2.1 + 1.0 + 3 * 21 * 0.02 + 0.5);
  EXPECT_EQ(Pref("Coins", 0), INT32_MAX) << "the dialog's bonus saturates too";
  EXPECT_EQ(Pref("unlockLevel", -1), 2);
  EXPECT_EQ(Pref("Selected_level", 0), 2);
}

TEST_F(HudTest, PauseThenHomeLoadsTheMenuWithTimeRunning) {
  Open(4, 4);
  Play();
  hud->OnPausePressed();
  engine.Frame(kDt);
  EXPECT_EQ(Time::TimeScale(), 0.0f);
  EXPECT_TRUE(Child("Pause")->activeSelf());
  // The scale must be back at 1 before the scene changes, since it belongs to no scene and a 0
  // would freeze the menu too.
  hud->OnHomePressed();
  EXPECT_EQ(Time::TimeScale(), 1.0f);
  EXPECT_FALSE(Child("Pause")->activeSelf());
  // Covers the loader's waitTimeToLoad of 0.5 s with a second to spare.
  Run(1.5);
  EXPECT_EQ(Active(), "MainMenu");
  EXPECT_EQ(Time::TimeScale(), 1.0f);
}

TEST_F(HudTest, EscapeAndPPauseAndResumeOnlyDuringPlay) {
  Open(4, 4);
  // The key counts in the next frame, so each tap steps exactly one.
  auto tap = [&](KeyCode key) {
    engine.input().TapKey(key);
    engine.Frame(kDt);
  };
  tap(KeyCode::Escape);  // behind the objective: the objective's own button starts play
  EXPECT_FALSE(Child("Pause")->activeSelf());
  Play();
  struct Step {
    KeyCode key;
    bool paused;
  };
  // The six taps pair the keys as Escape with Escape, P with Escape, and P with P, so a pause
  // opened by one key is also seen closed by the other.
  for (const Step& step : {Step{KeyCode::Escape, true}, Step{KeyCode::Escape, false}, Step{KeyCode::P, true},
                           Step{KeyCode::Escape, false}, Step{KeyCode::P, true}, Step{KeyCode::P, false}}) {
    tap(step.key);
    EXPECT_EQ(Child("Pause")->activeSelf(), step.paused) << KeyCodeName(step.key);
    EXPECT_EQ(Time::TimeScale(), step.paused ? 0.0f : 1.0f) << KeyCodeName(step.key);
  }
  // Only one frame passes after the report, so Escape is already ignored while the fail dialog is
  // still waiting to open.
  hud->ShowFailedDialog();
  tap(KeyCode::Escape);  // a decided level is left through its dialog
  EXPECT_FALSE(Child("Pause")->activeSelf());
  EXPECT_EQ(Time::TimeScale(), 1.0f);
}

TEST_F(HudTest, ButtonsWithoutTheSoundObjectDoNothing) {
  Open(4, 4, /*withSound=*/false);
  Play();
  // The capture begins after the level is open, so the error it finds comes from the button press.
  LogCapture log;
  hud->OnPausePressed();
  engine.Frame(kDt);
  EXPECT_FALSE(Child("Pause")->activeSelf());
  EXPECT_EQ(Time::TimeScale(), 1.0f);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "\"Sound\""));
}

TEST_F(HudTest, ObjectiveAndTimeFigureFollowTheLevel) {
  Open(1, 1);
  EXPECT_TRUE(Child("ObjectiveDialog")->activeSelf());
  EXPECT_EQ(hud->Objective->text, Constant::PickObjective(1));
  EXPECT_EQ(hud->timeValue, 150);
  engine.Frame(kDt);
  EXPECT_FLOAT_EQ(Time::TimeScale(), Gameplayhud::kObjectiveTimeScale);

  Open(12, 12);
  EXPECT_EQ(hud->Objective->text, Constant::PickObjective2);
  // A value of 0 means that the level has no time limit.
  EXPECT_EQ(hud->timeValue, 0);
  Run(0.5);
  // No limit on level 12: the time figure stays as placed, and the clock is hidden.
  EXPECT_EQ(hud->Timer->text, "as placed");
  EXPECT_FALSE(Child("Clock")->activeSelf());
}

// Fills in only the object that was hit, which lets tests call the collision handlers directly
// without moving bodies through the physics.
Collision HitBy(GameObject* other) {
  Collision hit;
  hit.gameObject = other;
  return hit;
}

TEST_F(HudTest, SixthObstacleHitSetsFireAndFailsOnceSeventhChangesNothing) {
  Open(11, 11);
  Play();
  GameObject* rock = engine.CreateGameObject("Rock");
  rock->SetTag("Obstacle");
  GameObject* buoy = engine.CreateGameObject("Buoy");
  auto* damage = engine.Find("Boat")->GetComponent<LevelFail>();
  ASSERT_NE(damage, nullptr);
  EXPECT_FALSE(damage->Fire->activeSelf());

  LogCapture log;
  damage->OnCollisionEnter(HitBy(buoy));  // not an obstacle: power stays
  for (int hit = 1; hit <= 5; ++hit) damage->OnCollisionEnter(HitBy(rock));
  std::vector<std::string> power;
  // The prefix "less power  " is 12 characters long with its two spaces, so substr(12) leaves just
  // the number.
  for (const auto& line : log.Lines()) {
    if (line.text.rfind("less power  ", 0) == 0) power.push_back(line.text.substr(12));
  }
  EXPECT_EQ(power, (std::vector<std::string>{"4", "3", "2", "1", "0"}));
  // Power 0 is not yet a loss: five hits use it up, and the sixth sets the fire and reports the
  // fail.
  EXPECT_FALSE(damage->Fire->activeSelf());

  damage->OnCollisionEnter(HitBy(rock));
  EXPECT_TRUE(damage->Fire->activeSelf());
  EXPECT_TRUE(log.Contains("powerEnding"));
  damage->OnCollisionEnter(HitBy(buoy));  // the seventh: already reported
  EXPECT_EQ(damage->i, 1);
  EXPECT_EQ(hud->failsReported(), 1);
  Run(1.9);
  EXPECT_FALSE(Child("Fail")->activeSelf());
  Run(0.2);
  EXPECT_TRUE(Child("Fail")->activeSelf());
  ASSERT_EQ(Progression("Fail").size(), 1u);
  EXPECT_EQ(Progression("Fail")[0].params["progression03"], "LevelNo11");
}

TEST_F(HudTest, CrashIntoDangerSavesTheCrashAndOpensGameOver) {
  Open(14, 14);
  Play();
  GameObject* rock = engine.CreateGameObject("Reef");
  rock->SetTag("danger");
  auto* crash = engine.Find("Boat")->GetComponent<collision>();
  crash->OnCollisionEnter(HitBy(engine.CreateGameObject("Pier")));
  engine.Frame(kDt);
  EXPECT_EQ(Active(), "GamePlay");
  // Two hits arrive before the next frame, as when a boat touches two colliders at once; the
  // result must be that of a single crash.
  crash->OnCollisionEnter(HitBy(rock));
  crash->OnCollisionEnter(HitBy(rock));
  Run(0.1);
  EXPECT_EQ(Active(), "GameOver");
  EXPECT_EQ(engine.prefs().GetString("GameOver"), "Crashed");
  // The default of -1 tells a stored 0 from a missing key.
  EXPECT_EQ(Pref("Earning", -1), 0);
}

TEST_F(HudTest, TimeLimitStartsWhenTheObjectiveClosesAndFailsTheLevelWhenItRunsOut) {
  Open(2, 2);  // 100 s
  auto* limit = engine.Find("HUD/TimeLimit")->GetComponent<LevelTimeLimit>();
  ASSERT_NE(limit, nullptr);
  engine.Frame(kDt);
  EXPECT_FALSE(limit->started());
  EXPECT_EQ(hud->Timer->text, "01:40");
  Play();
  engine.Frame(kDt);
  EXPECT_TRUE(limit->started());
  // At about 99 s the 100 s limit has not been reached; the next 1.5 s pass it, and 2.1 s more
  // bring up the dialog.
  Run(99.0);
  EXPECT_EQ(hud->failsReported(), 0);
  Run(1.5);
  EXPECT_EQ(hud->failsReported(), 1);
  Run(2.1);
  EXPECT_TRUE(Child("Fail")->activeSelf());
}

TEST_F(HudTest, AWinStopsTheClock) {
  Open(2, 2);
  Play();
  Run(10.0);
  hud->ShowLevelCompleteDialog();
  // With the 10 s before the win this makes 110 s, past the level's 100 s, so a clock still
  // running would have reported a fail.
  Run(100.0);
  EXPECT_EQ(hud->failsReported(), 0);
  EXPECT_FALSE(Child("Fail")->activeSelf());
}

}  // namespace
}  // namespace tw
