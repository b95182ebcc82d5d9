/*
 * Checks the countdown timer: its text, its tick schedule, pausing, running out, resetting and the
 * hurry sign. The fixture loads one clock object that holds the timer and a probe, with a text and
 * the sign as its children. Tests start the timer with a number of units, step frames, and read
 * the timer's fields or the probe's count. Time runs at about 60 units per second, taken off seven
 * at a time, so expected values allow for one tick.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/level/Timer.h"
#include "platform/log/Log.h"
#include "platform/ui/Text.h"
#include "tests/support/RunFor.h"

namespace tw {

// Counts the "TimesUp" messages a timer sends.
class TimesUpProbe : public Component {
 public:
  int count = 0;
  // The message is sent by name, so the method has to be listed under exactly "TimesUp" to be
  // reached.
  static void Reflect(TypeBuilder<TimesUpProbe>& t) { t.Method("TimesUp", &TimesUpProbe::TimesUp); }
  void TimesUp() { ++count; }
};
// Lets the scene JSON below create the probe by its type name.
TW_REGISTER_COMPONENT(TimesUpProbe);

namespace {

constexpr double kDt = 1.0 / 60.0;

class TimerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // gController points at the clock object itself, where the probe sits, so the probe receives
    // what the timer sends.
    Json timerComponent = {
        {"type", "Timer"},
        {"fields",
         {{"MaxTime", 6000.0}, {"TimerText", "Clock/Text"}, {"gController", "Clock"}, {"HurryText", "Clock/Hurry"}}}};
    Json doc = {
        {"objects",
         Json::array({Json{
             {"name", "Clock"},
             {"components", Json::array({timerComponent, Json{{"type", "TimesUpProbe"}}})},
             {"children", Json::array({Json{{"name", "Text"}, {"components", Json::array({Json{{"type", "Text"}}})}},
                                       Json{{"name", "Hurry"}}})}}})}};
    ASSERT_TRUE(engine.scenes().LoadSceneFromJson("Level", doc));
    engine.Frame(kDt);
    GameObject* clock = engine.Find("Clock");
    timer = clock->GetComponent<Timer>();
    probe = clock->GetComponent<TimesUpProbe>();
    text = clock->transform().Find("Text")->gameObject().GetComponent<Text>();
    hurry = &clock->transform().Find("Hurry")->gameObject();
  }
  void Run(double seconds) { test::RunFor(engine, seconds, kDt); }

  Engine engine;
  Timer* timer = nullptr;
  TimesUpProbe* probe = nullptr;
  Text* text = nullptr;
  GameObject* hurry = nullptr;
};

TEST(TimerFormat, ReadsUnitsAsATimeSpan) {
  struct Case {
    float units;
    bool longFormat;
    const char* text;
  };
  // The short form counts 60 units to a second: 9000 is 150 s, "02:30", and 59 is not yet one
  // second. The long form takes units as seconds: 3661 is one hour, one minute and one second.
  // 90000 is 25 hours, and the hours wrap to 01. With -64 the minutes and the seconds each carry
  // their own sign.
  const Case cases[] = {
      {9000, false, "02:30"},   {8940, false, "02:29"},    {59, false, "00:00"},      {-4, false, "00:00"},
      {3661, true, "01:01:01"}, {90000, true, "01:00:00"}, {-64, true, "00:-01:-04"}, {0.9f, true, "00:00:00"},
  };
  for (const auto& c : cases) EXPECT_EQ(Timer::Format(c.units, c.longFormat), c.text) << c.units;
  EXPECT_EQ(Timer::Format(NAN, false), "00:00");
}

TEST_F(TimerTest, TicksRemoveIntervalUnitsEverySeventhOfASixtiethAndTheClockFollows) {
  timer->StartTimer(9000);
  EXPECT_EQ(text->text, "02:30");
  EXPECT_TRUE(timer->isRunning);
  Run(1.0);
  const float removed = 9000 - timer->CurrentTime;
  // Only whole ticks are taken off. One second has room for eight, 56 units, which leaves 8944 and
  // the text "02:29".
  EXPECT_EQ(std::fmod(removed, 7.0f), 0.0f);
  EXPECT_NEAR(removed, 60.0f, 7.0f);
  EXPECT_EQ(text->text, "02:29");
  EXPECT_EQ(timer->formatedTime, "02:29");
  EXPECT_NEAR(timer->CurrentTimeSeconds, timer->CurrentTime / 60.0f, 1e-3);

  // Paused: time passes, the clock does not.
  timer->PauseTimer();
  const float held = timer->CurrentTime;
  Run(2.0);
  EXPECT_EQ(timer->CurrentTime, held);
  timer->ResumeTimer();
  Run(1.0);
  EXPECT_LT(timer->CurrentTime, held);

  // Time scale 0 stops the ticks as well.
  const float frozen = timer->CurrentTime;
  Time::SetTimeScale(0.0f);
  Run(1.0);
  EXPECT_EQ(timer->CurrentTime, frozen);
  // The scale is shared by the whole process, so it is put back for the tests that follow.
  Time::SetTimeScale(1.0f);
}

TEST_F(TimerTest, LastTickGoesBelowZeroSendsTimesUpOnceAndStaysExpired) {
  LogCapture log;
  timer->StartTimer(24);  // 17, 10, 3, -4
  Run(1.0);
  EXPECT_EQ(timer->CurrentTime, -4.0f);
  EXPECT_EQ(probe->count, 1);
  EXPECT_TRUE(timer->isRunning);
  EXPECT_TRUE(log.Contains("Time's Up . . . . .. . . . .  ."));
  timer->ResumeTimer();  // still counted as running: nothing starts again
  Run(1.0);
  EXPECT_EQ(timer->CurrentTime, -4.0f);
  EXPECT_EQ(probe->count, 1);
  // Stopping ends the running state, which is what lets the resume schedule ticks again. The first
  // one goes from -4 to -11 and sends a second message.
  timer->StopTimer();
  timer->ResumeTimer();  // a stopped timer resumes and at once runs out again
  Run(0.2);
  EXPECT_LT(timer->CurrentTime, -4.0f);
  EXPECT_EQ(probe->count, 2);
}

TEST_F(TimerTest, ResetWhileRunningKeepsTheScheduleAndJumpsToMaxTime) {
  timer->StartTimer(9000);
  Run(1.0);
  timer->ResetTimer();
  EXPECT_EQ(timer->CurrentTime, 6000.0f);
  EXPECT_TRUE(timer->isRunning);
  Run(1.0);
  EXPECT_LT(timer->CurrentTime, 6000.0f);
  // A second removes about 60 units, so 5930 leaves room for one tick more than expected.
  EXPECT_GT(timer->CurrentTime, 5930.0f);
}

TEST_F(TimerTest, HurryBandShowsOnceForFiveSecondsAfterTheStartSuppression) {
  // Within the first 5 s the band shows nothing.
  timer->StartTimer(690);
  Run(0.5);
  EXPECT_FALSE(hurry->activeSelf());
  EXPECT_TRUE(timer->isHurry);
  // A value above the band clears the suppression at once.
  timer->StartTimer(9000);
  engine.Frame(kDt);
  EXPECT_FALSE(timer->isHurry);
  Run(5.0);

  timer->StartTimer(690);
  engine.Frame(kDt);
  EXPECT_TRUE(hurry->activeSelf());
  // Together with the frame above this stays just under 5 s, and the next 0.2 s pass it.
  Run(4.9);
  EXPECT_TRUE(hurry->activeSelf());
  Run(0.2);
  EXPECT_FALSE(hurry->activeSelf());
  EXPECT_FALSE(timer->isHurry);

  // From above the band it shows as the value passes 700, once.
  timer->StartTimer(800);
  // After 1 s about 740 units are left, still above 700. After 1.8 s fifteen ticks have taken 105,
  // leaving 695, so the sign is on.
  Run(1.0);
  EXPECT_FALSE(hurry->activeSelf());
  Run(0.8);
  EXPECT_LE(timer->CurrentTime, 700.0f);
  EXPECT_TRUE(hurry->activeSelf());
}

}  // namespace
}  // namespace tw
