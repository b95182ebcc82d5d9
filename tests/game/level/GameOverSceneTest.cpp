// The shipped crash screen: it says what happened, runs at normal speed whatever the level left
// behind, and its button leads back to the main menu through the loading screen.

#include <gtest/gtest.h>

#include "platform/runtime/Engine.h"
#include "platform/runtime/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace tw {
namespace {

constexpr double kDt = 1.0 / 60.0;

TEST(GameOverSceneTest, CrashScreenLeadsBackToTheMainMenu) {
  EngineOptions options;
  options.contentDir = TIDEWATER_CONTENT_DIR;
  Engine engine(std::move(options));
  engine.settings().LoadFile(engine.contentDir() / "settings.json");
  engine.scenes().SetBuildList({"Splash", "Menu", "MainMenu", "VehicleSelect", "GamePlay", "GameOver"});
  Time::SetTimeScale(0.0f);  // as a pause left it
  ASSERT_TRUE(engine.scenes().LoadSceneNow("GameOver"));
  engine.Frame(kDt);
  EXPECT_EQ(Time::TimeScale(), 1.0f);
  GameObject* crashed = engine.Find("Canvas/Crashed");
  ASSERT_NE(crashed, nullptr);
  EXPECT_NE(crashed->GetComponent<Text>()->text.find("Crashed"), std::string::npos);

  GameObject* menu = engine.Find("Canvas/MenuButton");
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(menu->GetComponent<Button>()->Press());
  for (int i = 0; i < 60 * 5 && engine.scenes().activeScene().name != "MainMenu"; ++i) engine.Frame(kDt);
  EXPECT_EQ(engine.scenes().activeScene().name, "MainMenu");
}

}  // namespace
}  // namespace tw
