/*
 * Drives a scene loader frame by frame and checks when it leaves "From" for "To" and what its
 * percentage text reads meanwhile. The fixture supplies both scenes as JSON, and Start opens
 * "From" and activates the loader, from which point the frame counts in the tests stand for
 * elapsed time. The cases vary the wait, the simulated load time, automatic continuation, the time
 * scale and the target's name.
 */
#include <gtest/gtest.h>

#include "game/flow/SceneLoader.h"
#include "platform/log/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace tw {
namespace {

// Sixty frames make one second, so a count such as 60 * 7 reads as seven seconds.
constexpr double kDt = 1.0 / 60.0;

// "From" holds an inactive loader with a bar and a text towards "To".
Json FromScene(bool withDisplays, bool autoLoad) {
  Json loader = {{"type", "SceneLoader"},
                 {"fields",
                  {{"sceneName_s", "To"},
                   {"executeInStart", true},
                   {"autoLoadNextSceneOnComplete", autoLoad},
                   {"waitTimeToLoad", 5.0}}}};
  // Without displays only the two references are left out; the Bar and Value children stay in the
  // scene.
  if (withDisplays) {
    loader["fields"]["loadingBar_I"] = "Loader/Bar";
    loader["fields"]["loadingValue_T"] = "Loader/Value";
  }
  return Json{{"objects",
               Json::array({Json{
                   {"name", "Loader"},
                   {"active", false},
                   {"components", Json::array({loader})},
                   {"children",
                    Json::array({Json{{"name", "Bar"}, {"components", Json::array({Json{{"type", "Image"}}})}},
                                 Json{{"name", "Value"}, {"components", Json::array({Json{{"type", "Text"}}})}}})}}})}};
}

class SceneLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.scenes().SetBuildList({"From", "To"});
    // This leaves "To" active, so a test must call Start to open "From" before a change to "To"
    // means anything.
    engine.scenes().LoadSceneFromJson("To", Json{{"objects", Json::array({Json{{"name", "Arrived"}}})}});
  }
  void Start(bool withDisplays = true, bool autoLoad = true) {
    engine.scenes().LoadSceneFromJson("From", FromScene(withDisplays, autoLoad));
    loaderObject = engine.Find("/Loader") ? engine.Find("/Loader") : nullptr;
    for (GameObject* g : engine.AllObjects()) {
      if (g->name() == "Loader") loaderObject = g;
    }
    ASSERT_NE(loaderObject, nullptr);
    // Activation comes last, so no frame has run with the loader active when a test begins to
    // count.
    loaderObject->SetActive(true);
  }
  std::string Active() { return engine.scenes().activeScene().name; }
  std::string Percent() {
    Transform* t = loaderObject->transform().Find("Value");
    return t ? t->gameObject().GetComponent<Text>()->text : "";
  }
  Engine engine;
  GameObject* loaderObject = nullptr;
};

TEST_F(SceneLoaderTest, CountsTheWaitToHundredAndChangesSceneJustAfterIt) {
  Start();
  std::vector<std::string> seen;
  // 298 frames are about 4.97 s, just short of the 5 s wait; the six frames further down bring it
  // to about 5.07 s.
  for (int i = 0; i < 60 * 5 - 2; ++i) {
    engine.Frame(kDt);
    seen.push_back(Percent());
  }
  EXPECT_EQ(Active(), "From");
  EXPECT_EQ(seen[1], "LOADING...     0%");
  // Index 150 is about 2.5 s into the 5 s wait, hence half.
  EXPECT_EQ(seen[150], "LOADING...     50%");
  EXPECT_NE(Percent().find("LOADING...     9"), std::string::npos);
  for (int i = 0; i < 6; ++i) engine.Frame(kDt);
  EXPECT_EQ(Active(), "To");
}

TEST_F(SceneLoaderTest, SlowSceneHoldsAtHundredPercentUntilReady) {
  engine.scenes().SetSimulatedLoadSeconds("To", 8.0);
  Start();
  // At 7 s the wait is over but the 8 s load is not; two more seconds pass both.
  for (int i = 0; i < 60 * 7; ++i) engine.Frame(kDt);
  EXPECT_EQ(Active(), "From");
  EXPECT_EQ(Percent(), "LOADING...     100%");
  for (int i = 0; i < 60 * 2; ++i) engine.Frame(kDt);
  EXPECT_EQ(Active(), "To");
}

TEST_F(SceneLoaderTest, WithoutAutoLoadItHaltsUntilTapToContinue) {
  Start(true, false);
  for (int i = 0; i < 60 * 8; ++i) engine.Frame(kDt);
  EXPECT_EQ(Active(), "From");
  loaderObject->GetComponent<SceneLoader>()->TapToContinue();
  engine.Frame(kDt);
  engine.Frame(kDt);
  EXPECT_EQ(Active(), "To");
}

TEST_F(SceneLoaderTest, WorksWithoutItsDisplaysAndStandsStillAtTimeScaleZero) {
  Start(false);
  Time::SetTimeScale(0.0f);
  for (int i = 0; i < 60 * 8; ++i) engine.Frame(kDt);
  EXPECT_EQ(Active(), "From");
  Time::SetTimeScale(1.0f);
  for (int i = 0; i < 60 * 5 + 5; ++i) engine.Frame(kDt);
  EXPECT_EQ(Active(), "To");
}

TEST_F(SceneLoaderTest, ZeroWaitAndUnknownSceneNeverCrash) {
  Start();
  auto* loader = loaderObject->GetComponent<SceneLoader>();
  // Set before the first frame, so the loader has not yet counted against 5 s.
  loader->waitTimeToLoad = 0.0f;
  engine.Frame(kDt);
  engine.Frame(kDt);
  engine.Frame(kDt);
  EXPECT_EQ(Active(), "To");

  LogCapture log;
  engine.scenes().LoadSceneFromJson("From", FromScene(true, true));
  for (GameObject* g : engine.AllObjects()) {
    // The old pointer belongs to the scene already left, so the new loader is looked up, and
    // renamed while still inactive.
    if (g->name() == "Loader") loaderObject = g;
  }
  loaderObject->GetComponent<SceneLoader>()->sceneName_s = "Nowhere";
  loaderObject->SetActive(true);
  for (int i = 0; i < 10; ++i) engine.Frame(kDt);
  EXPECT_EQ(Active(), "From");
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Nowhere"));
}

}  // namespace
}  // namespace tw
