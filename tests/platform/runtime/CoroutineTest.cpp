/*
 * Drives coroutines on a real engine at a fixed 60 steps a second and checks when each kind of
 * wait resumes and what ends a routine early. The routines of one component append a word to its
 * event list as they pass each wait, so the list's order and length show how far they got. Each
 * test starts routines through that component, steps frames, then reads the list or the
 * scheduler's count of running routines.
 */
#include <gtest/gtest.h>

#include "tests/platform/runtime/TestComponents.h"
#include "tests/support/RunFor.h"

namespace tw::test {
namespace {

constexpr double kDt = 1.0 / 60.0;

class Host : public Component {
 public:
  std::vector<std::string> events;
  bool flag = false;

  Routine Waits() {
    events.push_back("start");
    co_await NextFrame();
    events.push_back("frame " + std::to_string(Time::FrameCount()));
    co_await WaitForSeconds(0.5);
    events.push_back("half second");
    co_await Child();
    events.push_back("after child");
    // The condition reads the member through this, so a change made between frames is seen when
    // the scheduler next asks.
    co_await WaitUntil([this] { return flag; });
    events.push_back("flag");
  }
  Routine Child() {
    co_await WaitForSeconds(0.1);
    events.push_back("child");
  }
  Routine Immediate() {
    events.push_back("immediate");
    // With no wait in the body, this statement is what makes the function a coroutine.
    co_return;
  }
  Routine RealTime(double seconds) {
    co_await WaitForSecondsRealtime(seconds);
    events.push_back("real");
  }
  Routine GameTime(double seconds) {
    co_await WaitForSeconds(seconds);
    events.push_back("game");
  }
  Routine EndOfFrame() {
    co_await WaitForEndOfFrame();
    events.push_back("end of frame");
  }
  Routine Forever() {
    // Has no end of its own, so it leaves the scheduler's count only when something stops it.
    for (;;) co_await NextFrame();
  }
};

class CoroutineTest : public ::testing::Test {
 protected:
  Engine engine;
  // Must stay declared after the engine: members are initialised in order and this one uses it.
  Host* host = engine.CreateGameObject("Host")->AddComponent<Host>();
  void Run(int frames) { RunFrames(engine, frames, kDt); }
};

TEST_F(CoroutineTest, TourOfTheWaits) {
  host->StartCoroutine(host->Waits(), "Waits");
  EXPECT_EQ(host->events, (std::vector<std::string>{"start"}));  // runs inside StartCoroutine
  Run(1);
  EXPECT_EQ(host->events.back(), "frame 1");
  // 29 steps after the wait began is 29/60 = 0.483 s, still short of 0.5; the two steps below
  // reach 31/60 = 0.517 s.
  Run(29);
  EXPECT_EQ(host->events.back(), "frame 1");
  Run(2);
  EXPECT_EQ(host->events.back(), "half second");
  // Seven steps, 0.117 s, outlast the child's 0.1 s; the parent goes on only once the child has
  // finished.
  Run(7);
  EXPECT_EQ(host->events.back(), "after child");
  Run(10);
  EXPECT_EQ(host->events.back(), "after child");
  host->flag = true;
  Run(1);
  EXPECT_EQ(host->events.back(), "flag");
  EXPECT_EQ(engine.scheduler().RunningCount(), 0u);
}

TEST_F(CoroutineTest, RoutineThatNeverWaitsEndsInsideTheCall) {
  CoroutineHandle h = host->StartCoroutine(host->Immediate());
  EXPECT_EQ(host->events, (std::vector<std::string>{"immediate"}));
  EXPECT_FALSE(engine.scheduler().IsRunning(h));
}

TEST_F(CoroutineTest, GameTimeStopsAtScaleZeroRealTimeGoesOn) {
  host->StartCoroutine(host->GameTime(0.5));
  host->StartCoroutine(host->RealTime(0.5));
  Time::SetTimeScale(0.0f);
  // 40 steps are 0.67 s, enough for either half-second wait, so at scale 0 only the unscaled one
  // ends.
  Run(40);
  EXPECT_EQ(host->events, (std::vector<std::string>{"real"}));
  Time::SetTimeScale(1.0f);
  Run(40);
  EXPECT_EQ(host->events, (std::vector<std::string>{"real", "game"}));
}

TEST_F(CoroutineTest, ZeroWaitResumesNextFrame) {
  host->StartCoroutine(host->GameTime(0.0));
  EXPECT_TRUE(host->events.empty());
  Run(1);
  EXPECT_EQ(host->events, (std::vector<std::string>{"game"}));
}

TEST_F(CoroutineTest, DeactivationStopsForGoodDisablingDoesNot) {
  host->StartCoroutine(host->GameTime(0.1));
  host->SetEnabled(false);
  Run(10);
  EXPECT_EQ(host->events, (std::vector<std::string>{"game"}));

  host->SetEnabled(true);
  host->StartCoroutine(host->GameTime(0.1));
  host->gameObject().SetActive(false);
  EXPECT_EQ(engine.scheduler().RunningCount(), 0u);
  host->gameObject().SetActive(true);
  Run(10);
  // The one event is from the first half: reactivating does not revive the stopped routine.
  EXPECT_EQ(host->events.size(), 1u);

  // A new one cannot start on an inactive object.
  host->gameObject().SetActive(false);
  EXPECT_FALSE(host->StartCoroutine(host->Forever()).valid());
}

TEST_F(CoroutineTest, StopSinglyByNameOrAll) {
  CoroutineHandle a = host->StartCoroutine(host->Forever(), "A");
  host->StartCoroutine(host->Forever(), "B");
  host->StartCoroutine(host->Forever(), "B");
  EXPECT_EQ(engine.scheduler().RunningCount(), 3u);
  host->StopCoroutine(a);
  EXPECT_EQ(engine.scheduler().RunningCount(), 2u);
  // Both routines named B go at once, taking the count from 2 to 0.
  host->StopCoroutine("B");
  EXPECT_EQ(engine.scheduler().RunningCount(), 0u);
  host->StartCoroutine(host->Forever());
  host->StopAllCoroutines();
  EXPECT_EQ(engine.scheduler().RunningCount(), 0u);
}

TEST_F(CoroutineTest, EndOfFrameRunsAfterUpdatesOfTheSameFrame) {
  class Observer : public Component {
   public:
    Host* host = nullptr;
    size_t seenInUpdate = 0;
    void Update() override { seenInUpdate = host->events.size(); }
  };
  auto* obs = engine.CreateGameObject("O")->AddComponent<Observer>();
  obs->host = host;
  host->StartCoroutine(host->EndOfFrame());
  Run(1);
  EXPECT_EQ(obs->seenInUpdate, 0u);
  EXPECT_EQ(host->events, (std::vector<std::string>{"end of frame"}));
}

TEST_F(CoroutineTest, DestroyedOwnerEndsItsRoutines) {
  host->StartCoroutine(host->Forever());
  engine.Destroy(&host->gameObject());
  // The count is read a frame after Destroy, and host is not touched again.
  Run(1);
  EXPECT_EQ(engine.scheduler().RunningCount(), 0u);
}

}  // namespace
}  // namespace tw::test
