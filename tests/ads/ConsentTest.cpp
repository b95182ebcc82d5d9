/*
 * Checks the consent question that holds back the first scene, from the pause to the saved answer
 * and the main menu. The fixture's tests load a reduced scene from JSON, press its buttons and
 * step frames by hand, then read prefs, time scale and active scene. Timing is part of what they
 * check: an answer is saved and time resumes at once, the panel goes on the next frame, and the
 * load is under way one frame later. The last two tests cover the shipped menu and the start of
 * analytics.
 */
#include <gtest/gtest.h>

#include "ads/IDFAConsentStatusController.h"
#include "ads/SetUserAccessValueForAdNetworkds.h"
#include "game/flow/SceneLoader.h"
#include "platform/device/Screen.h"
#include "platform/log/Log.h"
#include "platform/sdk/analytics/AnalyticsSdks.h"
#include "platform/ui/Button.h"
#include "tests/support/RunFor.h"
#include "util/PrefsKeys.h"

namespace tw {
namespace {

// At 60 frames a second the loader's 5 s wait takes 300 frames; RunPastLoadingScreen runs 310 to
// leave a margin.
constexpr double kDt = 1.0 / 60.0;

// The click is bound by name to an object, a component and a method, so these strings must match
// the scene below and the method names the component exposes.
Json Button(const std::string& name, const std::string& method) {
  return Json{{"name", name},
              {"components",
               Json::array({Json{{"type", "Button"},
                                 {"fields",
                                  {{"onClick", Json::array({Json{{"target", "Consent"},
                                                                 {"component", "SetUserAccessValueForAdNetworkds"},
                                                                 {"method", method}}})}}}}})}};
}

// A first scene as the game ships it, reduced: dispatcher, consent service, hidden panel with the
// two buttons, and an active loader that waits for the service.
Json MenuScene() {
  // The loader has executeInStart off, so it stays idle until the consent service starts it. The
  // panel begins inactive, which lets a test tell whether the service opened it.
  return Json{
      {"objects",
       Json::array(
           {Json{{"name", "Services"}, {"components", Json::array({Json{{"type", "TarnisMainThreadDispatcher"}}})}},
            Json{{"name", "Consent"},
                 {"components",
                  Json::array({Json{{"type", "SetUserAccessValueForAdNetworkds"},
                                    {"fields", {{"consentPanelToEnable", "Panel"}, {"sceneLoader", "Loader"}}}}})}},
            Json{{"name", "Panel"},
                 {"active", false},
                 {"children", Json::array({Button("Yes", "SetConsentToYes"), Button("No", "SetConsentToNo")})}},
            Json{{"name", "Loader"},
                 {"components", Json::array({Json{{"type", "SceneLoader"},
                                                  {"fields",
                                                   {{"sceneName_s", "MainMenu"},
                                                    {"executeInStart", false},
                                                    {"autoLoadNextSceneOnComplete", true},
                                                    {"waitTimeToLoad", 5.0}}}}})}}})}};
}

class ConsentTest : public ::testing::Test {
 protected:
  // MainMenu is a single object given as JSON, so the hand-over has a scene to reach without the
  // shipped content.
  void SetUp() override {
    engine.scenes().SetBuildList({"Menu", "MainMenu"});
    engine.scenes().LoadSceneFromJson("MainMenu", Json{{"objects", Json::array({Json{{"name", "Title"}}})}});
  }
  void LoadMenu() { ASSERT_TRUE(engine.scenes().LoadSceneFromJson("Menu", MenuScene())); }
  // Walks all objects because the tests also look at the panel while it is inactive; the result is
  // null once no loaded scene holds it.
  GameObject* Panel() {
    for (GameObject* g : engine.AllObjects()) {
      if (g->name() == "Panel") return g;
    }
    return nullptr;
  }
  // The tw:: is needed: the Button function above hides the component class of the same name. The
  // named button must exist in the loaded scene.
  bool Press(const std::string& name) { return engine.Find("Panel/" + name)->GetComponent<tw::Button>()->Press(); }
  void Frames(int n) { test::RunFrames(engine, n, kDt); }
  // The default of -1 keeps a missing key apart from a saved 0, which means No.
  int Key(const char* key) { return engine.prefs().GetInt(key, -1); }
  std::string Active() { return engine.scenes().activeScene().name; }
  // Frames until the loading screen's minimum time has passed and the next scene took over.
  void RunPastLoadingScreen() { Frames(60 * 5 + 10); }

  Engine engine;
};

TEST_F(ConsentTest, FirstLaunchWaitsPausedThenEitherAnswerIsSavedAndLoadingBeginsNextFrame) {
  struct Case {
    const char* button;
    int consentValue;
  };
  for (Case c : {Case{"Yes", 1}, Case{"No", 0}}) {
    SCOPED_TRACE(c.button);
    // Both passes share one engine. Without this, the second would find the first one's answer and
    // skip the question.
    engine.prefs().DeleteAll();
    LoadMenu();
    EXPECT_EQ(Screen::sleepTimeout(), Screen::kNeverSleep);
    // However long the player looks at the question, nothing moves on.
    Frames(120);
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    ASSERT_TRUE(Panel()->activeSelf());
    EXPECT_FALSE(engine.scenes().busy());
    EXPECT_FALSE(engine.prefs().HasKey(PrefsKeys::kIsConsentSetted));

    ASSERT_TRUE(Press(c.button));
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    // One key records that the question was answered, the other holds the answer, so a stored 0
    // for No isn't taken for a first launch.
    EXPECT_EQ(Key(PrefsKeys::kIsConsentSetted), 1);
    EXPECT_EQ(Key(PrefsKeys::kConsentValue), c.consentValue);

    // The dispatcher hands over on the next frame: panel gone, the loader's routine running, and
    // the scene load itself requested one frame later.
    Frames(1);
    EXPECT_FALSE(Panel()->activeSelf());
    Frames(1);
    EXPECT_TRUE(engine.scenes().busy());
    RunPastLoadingScreen();
    EXPECT_EQ(Active(), "MainMenu");
  }
}

TEST_F(ConsentTest, LaterLaunchSkipsTheQuestionAndLoadsAtOnce) {
  // The saved answer is No on purpose: a refusal must count as answered just as a Yes does.
  engine.prefs().SetInt(PrefsKeys::kIsConsentSetted, 1);
  engine.prefs().SetInt(PrefsKeys::kConsentValue, 0);
  Time::SetTimeScale(0.0f);  // whatever was left paused before
  LoadMenu();
  // No frame has run yet, so loading the scene is itself enough to restart the clock.
  EXPECT_EQ(Time::TimeScale(), 1.0f);
  EXPECT_FALSE(Panel()->activeSelf());
  Frames(2);
  EXPECT_TRUE(engine.scenes().busy());
  RunPastLoadingScreen();
  EXPECT_EQ(Active(), "MainMenu");
  EXPECT_EQ(Key(PrefsKeys::kConsentValue), 0);  // never asked again, never changed
}

TEST_F(ConsentTest, DisablingWhileTheQuestionIsOpenResumesTimeWithoutAnAnswer) {
  LoadMenu();
  Frames(2);
  ASSERT_EQ(Time::TimeScale(), 0.0f);
  // The service stopped the clock, so switching it off has to start it again. The 60 frames that
  // follow show that this isn't taken for an answer: no key is written and no load begins.
  SetUserAccessValueForAdNetworkds::Instance()->SetEnabled(false);
  EXPECT_EQ(Time::TimeScale(), 1.0f);
  Frames(60);
  EXPECT_FALSE(engine.prefs().HasKey(PrefsKeys::kIsConsentSetted));
  EXPECT_FALSE(engine.prefs().HasKey(PrefsKeys::kConsentValue));
  EXPECT_FALSE(engine.scenes().busy());
  EXPECT_EQ(Active(), "Menu");
}

TEST_F(ConsentTest, AnsweringTwiceBeforeTheHandOverStartsOneLoad) {
  // Capture starts after SetUp, so anything logged by the MainMenu load there stays out of the
  // count at the end.
  LogCapture log;
  LoadMenu();
  Frames(1);
  ASSERT_TRUE(Press("Yes"));
  ASSERT_TRUE(Press("No"));  // the panel is still up until the dispatcher runs
  // The last press wins: the 1 saved by Yes has been overwritten with 0.
  EXPECT_EQ(Key(PrefsKeys::kConsentValue), 0);
  Frames(1);
  EXPECT_EQ(engine.FindObjectOfType<SceneLoader>()->sceneName_s, "MainMenu");
  RunPastLoadingScreen();
  EXPECT_EQ(Active(), "MainMenu");
  // A second loader routine would have queued a second load that runs after the first.
  Frames(60 * 6);
  EXPECT_FALSE(engine.scenes().busy());
  int loads = 0;
  // Compares the full log text, so rewording that message would bring the count to 0 and fail the
  // test.
  for (const LogLine& line : log.Lines()) loads += line.text == "Scene loaded: MainMenu";
  EXPECT_EQ(loads, 1);
}

TEST(ShippedMenuTest, YesOnTheShippedPanelLeadsToTheMainMenu) {
  EngineOptions options;
  options.contentDir = TIDEWATER_CONTENT_DIR;
  Engine engine(std::move(options));
  engine.settings().LoadFile(engine.contentDir() / "settings.json");
  engine.scenes().SetBuildList({"Splash", "Menu", "MainMenu", "VehicleSelect", "GamePlay"});
  ASSERT_TRUE(engine.scenes().LoadSceneNow("Menu"));
  engine.Frame(kDt);
  // The path follows the shipped scene's hierarchy; renaming an object along it makes the lookup
  // fail here.
  GameObject* yes = engine.Find("ConsentCanvas/ConsentPanel/Card/YesButton");
  ASSERT_NE(yes, nullptr);
  EXPECT_EQ(Time::TimeScale(), 0.0f);
  ASSERT_TRUE(yes->GetComponent<tw::Button>()->Press());
  // 360 frames are 6 s of driven time, enough for the shipped loading screen to finish.
  for (int i = 0; i < 60 * 6; ++i) engine.Frame(kDt);
  EXPECT_EQ(engine.scenes().activeScene().name, "MainMenu");
  EXPECT_EQ(engine.prefs().GetInt(PrefsKeys::kConsentValue, -1), 1);
  EXPECT_NE(engine.FindWithTag("Sound"), nullptr);  // carried over for the next scenes
  EXPECT_TRUE(AnalyticsSdks::Of(engine).gameAnalytics().IsInitialized());
}

// Every answer of the tracking question starts the analytics SDK, as starting does on the desktop.
TEST(IDFAConsentStatusControllerTest, StartAndEveryTrackingAnswerInitialiseAnalytics) {
  using Handler = void (IDFAConsentStatusController::*)();
  // The null entry stands for an ordinary start with no tracking answer. Its cast gives the braced
  // list a single element type, which the loop needs to deduce it.
  for (Handler h : {static_cast<Handler>(nullptr), &IDFAConsentStatusController::GameAnalyticsATTListenerNotDetermined,
                    &IDFAConsentStatusController::GameAnalyticsATTListenerRestricted,
                    &IDFAConsentStatusController::GameAnalyticsATTListenerDenied,
                    &IDFAConsentStatusController::GameAnalyticsATTListenerAuthorized}) {
    // A new engine for each pass keeps analytics started by one handler from hiding a later
    // handler that doesn't start it.
    Engine engine;
    auto* controller = engine.CreateGameObject("Analytics")->AddComponent<IDFAConsentStatusController>();
    ASSERT_FALSE(AnalyticsSdks::Of(engine).gameAnalytics().IsInitialized());
    // A handler is called without running a frame, so it must start analytics by itself; the null
    // case relies on the component's start during the frame.
    if (h) {
      (controller->*h)();
    } else {
      EXPECT_FALSE(IDFAConsentStatusController::AsksForTracking());
      engine.Frame(kDt);
    }
    EXPECT_TRUE(AnalyticsSdks::Of(engine).gameAnalytics().IsInitialized());
  }
}

}  // namespace
}  // namespace tw
