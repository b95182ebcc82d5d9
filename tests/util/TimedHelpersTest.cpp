/*
 * Drives the dispatcher, the delayed callbacks and the log gate through a real engine stepped at
 * 60 frames a second. All three components sit on one services object, and the tests reach the
 * dispatcher and the gate's log calls through static functions. Most tests queue a request, check
 * what happened inside the call itself, then run a counted number of frames and check again. Frame
 * counts leave a margin over the wait, except where the exact frame is the point.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/log/Log.h"
#include "platform/sdk/ConsentInformation.h"
#include "platform/ui/Image.h"
#include "tests/support/RunFor.h"
#include "util/CoroutineExtensions.h"
#include "util/TarnisDebugExtensions.h"
#include "util/TarnisMainThreadDispatcher.h"

namespace tw {
namespace {

constexpr double kDt = 1.0 / 60.0;

class TimedHelpersTest : public ::testing::Test {
 protected:
  void Run(int frames) { test::RunFrames(engine, frames, kDt); }
  // Must stay the first member: the initialisers below run in declaration order and create their
  // objects through it.
  Engine engine;
  GameObject* services = engine.CreateGameObject("Services");
  TarnisMainThreadDispatcher* dispatcher = services->AddComponent<TarnisMainThreadDispatcher>();
  CoroutineExtensions* helper = services->AddComponent<CoroutineExtensions>();
  TarnisDebugExtensions* gate = services->AddComponent<TarnisDebugExtensions>();
};

TEST_F(TimedHelpersTest, DispatcherRunsActionsFromAnyThreadInArrivalOrder) {
  std::vector<int> order;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([t] {
      for (int i = 0; i < 100; ++i) TarnisMainThreadDispatcher::Enqueue([] {});
      (void)t;
    });
  }
  // Joining first puts all 400 worker actions ahead of the numbered ones and makes the pending
  // count exact.
  for (auto& t : threads) t.join();
  for (int i = 0; i < 5; ++i) TarnisMainThreadDispatcher::Enqueue([&order, i] { order.push_back(i); });
  // An action may enqueue more; it runs in the same frame, without deadlock.
  TarnisMainThreadDispatcher::Enqueue(
      [&order] { TarnisMainThreadDispatcher::Enqueue([&order] { order.push_back(99); }); });
  // 4 * 100 + 5 + 1 = 406; the nested action is not counted, because it is queued only when its
  // parent runs.
  EXPECT_EQ(TarnisMainThreadDispatcher::Pending(), 406u);
  Run(1);
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 99}));
  EXPECT_EQ(TarnisMainThreadDispatcher::Pending(), 0u);
}

TEST_F(TimedHelpersTest, DispatcherStartsEnqueuedRoutinesOnItsObject) {
  int steps = 0;
  // The counter is a parameter, so its reference is kept in the coroutine frame instead of in the
  // lambda object.
  auto routine = [](int& steps) -> Routine {
    ++steps;
    co_await WaitForSeconds(0.1);
    ++steps;
  };
  std::thread([&] { TarnisMainThreadDispatcher::Enqueue(routine(steps)); }).join();
  EXPECT_EQ(steps, 0);
  Run(1);
  EXPECT_EQ(steps, 1);
  // 0.1 s is about six frames at 60 a second, so ten pass it with room to spare.
  Run(10);
  EXPECT_EQ(steps, 2);
}

TEST_F(TimedHelpersTest, DelaysInGameAndRealTime) {
  int game = 0, real = 0;
  helper->ReturnEventAfterTime(0.5f, [&] { ++game; });
  helper->ReturnEventAfterTime_RealTime(0.5f, [&] { ++real; });
  Time::SetTimeScale(0.0f);
  // Sixty frames are about one second: enough for the real-time wait, while a time scale of 0
  // holds the game-time wait still.
  Run(60);
  EXPECT_EQ(game, 0);
  EXPECT_EQ(real, 1);
  Time::SetTimeScale(1.0f);
  Run(40);
  EXPECT_EQ(game, 1);

  int zero = 0;
  helper->ReturnEventAfterTime(0.0f, [&] { ++zero; });
  EXPECT_EQ(zero, 0);  // never inside the call
  Run(1);
  EXPECT_EQ(zero, 1);
}

TEST_F(TimedHelpersTest, CallbackFiresAfterTheCallerIsDestroyed) {
  GameObject* caller = engine.CreateGameObject("Caller");
  int fired = 0;
  // The caller is not passed in; the routine belongs to the helper's object, so destroying the
  // caller cannot stop it.
  helper->ReturnEventAfterTime(0.2f, [&] { ++fired; });
  engine.Destroy(caller);
  Run(20);
  EXPECT_EQ(fired, 1);
}

TEST_F(TimedHelpersTest, ScreenBlackAtExactlyNinetyFivePercentAlpha) {
  GameObject* fade = engine.CreateGameObject("Fade");
  auto* image = fade->AddComponent<Image>();
  int fired = 0;
  image->color.a = 0.95f;
  helper->ReturnEventWhenScreenIsBlack(Ref<Image>(image), [&] { ++fired; });
  EXPECT_EQ(fired, 1);  // tested inside the call
  image->color.a = 0.9499f;
  helper->ReturnEventWhenScreenIsBlack(Ref<Image>(image), [&] { ++fired; });
  Run(10);
  EXPECT_EQ(fired, 1);
  // The poll resumes after physics steps, not once per frame, so two frames are run.
  image->color.a = 1.0f;
  Run(2);
  EXPECT_EQ(fired, 2);
}

TEST_F(TimedHelpersTest, ConsentPollFiresOnObtainedOrNotRequiredOnly) {
  auto& consent = ConsentInformation::Of(engine);
  int fired = 0;
  consent.SetStatus(ConsentStatus::Obtained);
  helper->WaitUntilConsentIsTaken([&] { ++fired; });
  EXPECT_EQ(fired, 1);
  consent.SetStatus(ConsentStatus::Required);
  helper->WaitUntilConsentIsTaken([&] { ++fired; });
  Run(30);
  EXPECT_EQ(fired, 1);
  consent.SetStatus(ConsentStatus::NotRequired);
  // One frame is enough here because this poll resumes at the end of each frame.
  Run(1);
  EXPECT_EQ(fired, 2);
}

TEST_F(TimedHelpersTest, LogGateTable) {
  struct Case {
    bool debugEnabled, onlyEditor, forced, written;
  } cases[] = {{true, true, false, false},
               {true, false, false, true},
               {false, false, false, false},
               {false, true, true, true},
               {true, true, true, true}};
  // The rows fit one rule: written when forced, or when debugging is enabled and not limited to
  // the editor.
  for (const Case& c : cases) {
    gate->debugEnabled = c.debugEnabled;
    gate->onlyDebugInEditorMode = c.onlyEditor;
    // A fresh capture per row keeps an earlier row's message from satisfying this one.
    LogCapture log;
    TarnisDebugExtensions::LogError("gate check", c.forced);
    EXPECT_EQ(log.Contains(LogLevel::Error, "gate check"), c.written) << c.debugEnabled << c.onlyEditor << c.forced;
  }
  LogCapture log;
  TarnisDebugExtensions::ShowAndroidToastMessage("hello");
  EXPECT_TRUE(log.Contains("Toast: hello"));
}

}  // namespace
}  // namespace tw
