/*
 * Runs the Firebase start-up component inside a real Engine and checks what reaches the SDK, the
 * permission dialog and the log. Device and dependency answers come from engine settings, so a
 * test writes them before it creates the component. The dependency check finishes on its own
 * thread, so tests pump frames with short real sleeps until an outcome shows, and only then look
 * at the results. Other cases cover a remembered permission answer, messages with and without a
 * started Firebase, and a component or engine that goes away while the check is out.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/automation/AutomationServer.h"
#include "platform/log/Log.h"
#include "platform/prefs/SqlitePreferenceStore.h"
#include "platform/sdk/notifications/NotificationPermission.h"
#include "services/CrashlyticsInit.h"
#include "tests/support/TempFolder.h"
#include "util/TarnisMainThreadDispatcher.h"

namespace tw {
namespace {

constexpr double kDt = 1.0 / 60.0;

// GoogleTest builds a new fixture for each test, so engine and log start fresh. The log capture is
// declared after the engine and is therefore destroyed before it.
class CrashlyticsInitTest : public ::testing::Test {
 protected:
  // The dispatcher goes on first, so it is in place before the check has a result to hand over.
  // The engine owns the returned component; tests must not delete it.
  CrashlyticsInit* Create() {
    GameObject* services = engine.CreateGameObject("Services");
    services->AddComponent<TarnisMainThreadDispatcher>();
    return services->AddComponent<CrashlyticsInit>();
  }
  // Frames until the background check has come back (its thread finishes on its own time).
  void WaitForCheck() {
    // Each round sleeps at least 1 ms, so the wait lasts 5 seconds or more before it gives up.
    // Running out does not fail here; the caller's assertions have to notice.
    for (int i = 0; i < 5000 && !checked(); ++i) {
      engine.Frame(kDt);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // One more frame for work that follows the outcome, before the caller looks at dialogs or the
    // log.
    engine.Frame(kDt);
  }
  // Either outcome ends the wait: a failed check is seen through its log line, a successful one
  // through app. A missing instance counts as not finished.
  bool checked() const {
    CrashlyticsInit* init = CrashlyticsInit::Instance();
    return log.Contains("Could not resolve all Firebase dependencies") || (init && init->app);
  }

  Engine engine;
  LogCapture log;
};

TEST_F(CrashlyticsInitTest, AvailableDependenciesStartFirebaseAndAskForThePermissionAfterwards) {
  engine.settings().Set("device.notificationPermission", "not-asked");
  engine.settings().Set("device.notificationPermissionAnswer", "denied");
  CrashlyticsInit* init = Create();
  FirebaseSdk& sdk = FirebaseSdk::Of(engine);
  // Consent is set at creation, before the check returns, in this order.
  using C = FirebaseConsentType;
  ASSERT_EQ(sdk.consent().size(), 4u);
  EXPECT_EQ(sdk.consent()[0].first, C::AdUserData);
  EXPECT_EQ(sdk.consent()[1].first, C::AnalyticsStorage);
  EXPECT_EQ(sdk.consent()[2].first, C::AdPersonalization);
  EXPECT_EQ(sdk.consent()[3].first, C::AdStorage);
  for (const auto& c : sdk.consent()) EXPECT_EQ(c.second, FirebaseConsentStatus::Granted);
  // No frame has run yet, so app must still be null even if the check is already under way.
  EXPECT_EQ(init->app, nullptr);
  EXPECT_EQ(NotificationPermission::Of(engine).dialogsShown(), 0);
  EXPECT_FALSE(sdk.crashlyticsCollectionEnabled());

  WaitForCheck();
  ASSERT_NE(init->app, nullptr);
  EXPECT_EQ(init->app, sdk.DefaultInstance());
  EXPECT_TRUE(sdk.reportUncaughtExceptionsAsFatal());
  EXPECT_TRUE(sdk.crashlyticsCollectionEnabled());
  // The count was 0 before the wait, which ties the dialog to the finished check rather than to
  // creation.
  EXPECT_EQ(NotificationPermission::Of(engine).dialogsShown(), 1);
  EXPECT_TRUE(log.Contains("android.permission.POST_NOTIFICATIONS PermissionCallbacks_PermissionDenied"));
  // The token arrives after start; its value stays out of the log.
  EXPECT_FALSE(sdk.token().empty());
  EXPECT_TRUE(log.Contains("Received Registration Token"));
  EXPECT_FALSE(log.Contains(sdk.token()));

  sdk.InjectMessage({"1234567890", "", {{"offer", "double coins"}}});
  engine.Frame(kDt);
  EXPECT_TRUE(log.Contains("Received a new message from: 1234567890"));
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(CrashlyticsInitTest, GrantedPermissionIsNotAskedAgain) {
  engine.settings().Set("device.notificationPermission", "granted");
  Create();
  WaitForCheck();
  EXPECT_TRUE(log.Contains("permission granted!!"));
  EXPECT_EQ(NotificationPermission::Of(engine).dialogsShown(), 0);
}

TEST_F(CrashlyticsInitTest, FailedCheckIsLoggedOnceAndLeavesFirebaseOff) {
  engine.settings().Set("firebase.dependencies", "unavailable");
  engine.settings().Set("device.notificationPermission", "not-asked");
  CrashlyticsInit* init = Create();
  WaitForCheck();
  // Ten further frames would bring out a repeated error line or a second check.
  for (int i = 0; i < 10; ++i) engine.Frame(kDt);
  EXPECT_EQ(init->app, nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Could not resolve all Firebase dependencies: UnavailableMissing\n"));
  FirebaseSdk& sdk = FirebaseSdk::Of(engine);
  EXPECT_FALSE(sdk.crashlyticsCollectionEnabled());
  EXPECT_EQ(NotificationPermission::Of(engine).dialogsShown(), 0);
  // Logging an event while Firebase is off throws instead of being dropped silently.
  EXPECT_THROW(sdk.LogEvent("level_start"), std::logic_error);
  EXPECT_EQ(sdk.checksStarted(), 1);
}

TEST_F(CrashlyticsInitTest, MessagesForAFirebaseThatNeverStartedAreHeldWithinABound) {
  engine.settings().Set("firebase.dependencies", "unavailable");
  Create();
  WaitForCheck();
  FirebaseSdk& sdk = FirebaseSdk::Of(engine);
  // A frame after each message gives the warning 1000 chances to repeat. The equality below holds
  // only while the bound is at most 1000.
  for (int i = 0; i < 1000; ++i) {
    sdk.InjectMessage({"sender", "", {{"n", std::to_string(i)}}});
    engine.Frame(kDt);
  }
  EXPECT_EQ(sdk.heldMessages(), FirebaseSdk::kMaxHeldMessages);
  EXPECT_EQ(log.Count(LogLevel::Warning), 1) << "one warning, not one per message";
}

// The phone remembers the player's answer: the next launch asks no more.
TEST(NotificationPermissionTest, AnAnswerIsRememberedByTheNextLaunch) {
  struct Case {
    const char* answer;
    const char* callback;
  };
  for (const Case& c :
       {Case{"granted", "permission granted!!"}, Case{"dont-ask-again", "PermissionDeniedAndDontAskAgain"}}) {
    SCOPED_TRACE(c.answer);
    // Declared outside the launch loop so that both launches open the same store, while each
    // answer starts with an empty phone.
    test::TempFolder phone;
    for (int launch = 0; launch < 2; ++launch) {
      EngineOptions options;
      options.prefs = SqlitePreferenceStore::Open(phone.Path());
      Engine engine(std::move(options));
      engine.settings().Set("device.notificationPermissionAnswer", c.answer);
      LogCapture log;
      GameObject* services = engine.CreateGameObject("Services");
      services->AddComponent<TarnisMainThreadDispatcher>();
      services->AddComponent<CrashlyticsInit>();
      for (int i = 0; i < 5000 && !log.Contains("Received Registration Token"); ++i) {
        engine.Frame(kDt);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      EXPECT_EQ(NotificationPermission::Of(engine).dialogsShown(), launch == 0 ? 1 : 0) << "launch " << launch;
      if (launch == 1) {
        // No dialog was shown in this launch, so the callback can only come from the remembered
        // answer.
        EXPECT_TRUE(log.Contains(c.callback));
      }
    }
  }
}

TEST_F(CrashlyticsInitTest, ComponentGoneBeforeTheCheckReturnsIsSafe) {
  CrashlyticsInit* init = Create();
  engine.DestroyImmediate(init);
  // Gives the check's thread at least 50 ms to come back and find its component gone.
  for (int i = 0; i < 50; ++i) {
    engine.Frame(kDt);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// The game quitting while the device check is still out: the check's thread must not reach the
// dispatcher, the SDK or the component after they are gone.
TEST(CrashlyticsShutdownTest, EngineEndingWhileTheCheckIsOutIsSafe) {
  // Even rounds destroy the engine straight after creation, odd rounds after one frame, so the
  // shutdown meets the check at two different stages.
  for (int i = 0; i < 20; ++i) {
    Engine engine;
    GameObject* services = engine.CreateGameObject("Services");
    services->AddComponent<TarnisMainThreadDispatcher>();
    services->AddComponent<CrashlyticsInit>();
    if (i % 2) engine.Frame(kDt);
  }
  EXPECT_EQ(CrashlyticsInit::Instance(), nullptr);
}

TEST_F(CrashlyticsInitTest, AutomationInjectsAMessageAndReportsTheState) {
  Create();
  WaitForCheck();
  FrameDriver driver(engine, kDt);
  AutomationServer server(engine, driver);
  Json answer = server.Handle({{"id", 1}, {"cmd", "firebase.message"}, {"from", "maker"}, {"data", {{"k", "v"}}}});
  ASSERT_TRUE(answer["ok"].get<bool>()) << answer.dump();
  engine.Frame(kDt);
  EXPECT_TRUE(log.Contains("Received a new message from: maker"));
  Json state = server.Handle({{"id", 2}, {"cmd", "firebase"}});
  ASSERT_TRUE(state["ok"].get<bool>()) << state.dump();
  EXPECT_EQ(state["result"]["ready"], true);
  EXPECT_EQ(state["result"]["crashlyticsCollectionEnabled"], true);
  // The sender has to be a string; a number is answered with ok false.
  EXPECT_FALSE(server.Handle({{"id", 3}, {"cmd", "firebase.message"}, {"from", 5}})["ok"].get<bool>());
}

}  // namespace
}  // namespace tw
