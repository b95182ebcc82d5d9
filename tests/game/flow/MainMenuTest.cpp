/*
 * Drives the play component of the title menu as its buttons and the back key would, in a scene
 * built from JSON, and checks the panels, preferences and opened pages that result. MenuScene
 * wires the component's fields to objects by name or path; Load puts the scene into the engine and
 * runs a frame before the handlers are called. Clicks are counted by a component on the "Sound"
 * object and page launches go into the opened list. The last test uses a small scene of its own
 * for the name prompt.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/ShowAdsController.h"
#include "game/flow/GettingUserName.h"
#include "game/flow/SceneLoader.h"
#include "game/flow/play.h"
#include "platform/device/Application.h"
#include "platform/log/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

namespace tw {

// Stands in for the sound manager on the "Sound" object: counts the effects asked for.
class ClickCounter : public Component {
 public:
  std::vector<int> played;
  // The menu cannot know this test's class, so its call has to arrive by name; this entry is what
  // makes PlaySound reachable.
  static void Reflect(TypeBuilder<ClickCounter>& t) { t.Method("PlaySound", &ClickCounter::PlaySound); }
  void PlaySound(int id) { played.push_back(id); }
};
TW_REGISTER_COMPONENT(ClickCounter);

namespace {

constexpr double kDt = 1.0 / 60.0;

Json Panel(const std::string& name, bool active) { return Json{{"name", name}, {"active", active}}; }

// A menu with its panels, twenty level buttons with lock badges, five hidden stars, an inactive
// loader and (optionally) the "Sound" object.
Json MenuScene(bool withSound) {
  // Level n sits at place n - 1 of the list. The Lock badges start hidden, so a badge seen later
  // was switched on by the menu.
  Json levels = Json::array();
  Json levelPaths = Json::array();
  for (int i = 1; i <= play::kLevelCount; ++i) {
    std::string name = "Level" + std::to_string(i);
    levels.push_back(Json{{"name", name},
                          {"components", Json::array({Json{{"type", "Button"}}})},
                          {"children", Json::array({Panel("Lock", false)})}});
    levelPaths.push_back("Grid/" + name);
  }
  Json stars = Json::array();
  Json starPaths = Json::array();
  for (int i = 1; i <= 5; ++i) {
    stars.push_back(Json{{"name", "Star" + std::to_string(i)},
                         {"active", false},
                         {"components", Json::array({Json{{"type", "Image"}}})}});
    starPaths.push_back("RateUs/Star" + std::to_string(i));
  }
  Json menu = {{"type", "play"},
               {"fields",
                {{"main_menu_screen", "Title"},
                 {"environmentPannel", "Chooser"},
                 {"level_selection", "Grid"},
                 {"RateUSDialog", "RateUs"},
                 {"Stars", starPaths},
                 {"privacyPannel", "Privacy"},
                 {"quitPannel", "Quit"},
                 {"level", levelPaths},
                 {"sceneLoader", "Loader"}}}};
  // The loader begins with another scene name, so finding VehicleSelect there later shows that
  // PlayLevel wrote it.
  Json objects = Json::array(
      {Json{{"name", "Menu"}, {"components", Json::array({menu})}}, Panel("Title", true), Panel("Chooser", false),
       Json{{"name", "Grid"}, {"active", false}, {"children", levels}},
       Json{{"name", "RateUs"}, {"active", false}, {"children", stars}}, Panel("Privacy", false), Panel("Quit", false),
       Json{{"name", "Loader"},
            {"active", false},
            {"components", Json::array({Json{{"type", "SceneLoader"}, {"fields", {{"sceneName_s", "Elsewhere"}}}}})}}});
  if (withSound) {
    objects.push_back(
        Json{{"name", "Sound"}, {"tag", "Sound"}, {"components", Json::array({Json{{"type", "ClickCounter"}}})}});
  }
  return Json{{"objects", objects}};
}

class MainMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.settings().Set("app.storeId", "com.test.tidewater");
    // Takes the place of the real launcher, so no browser opens. The address is taken from the
    // last argument, and true reports a successful launch.
    Application::SetLauncher([this](const std::vector<std::string>& argv) {
      opened.push_back(argv.back());
      return true;
    });
  }
  // The launcher captures this fixture and is held outside it, so it must be cleared before the
  // fixture goes.
  void TearDown() override { Application::SetLauncher(nullptr); }

  void Load(bool withSound = true) {
    engine.scenes().LoadSceneFromJson("MainMenu", MenuScene(withSound));
    engine.Frame(kDt);
    menu = engine.FindObjectOfType<play>();
    ASSERT_NE(menu, nullptr);
  }
  // Walks the whole object list so that inactive panels are found too. Only root objects count,
  // for which activeSelf is also the state in the scene; an unknown name fails the test and
  // returns false.
  bool Active(const char* name) {
    for (GameObject* g : engine.AllObjects()) {
      if (g->name() == name && !g->transform().parent()) return g->activeSelf();
    }
    ADD_FAILURE() << name << " not found";
    return false;
  }
  GameObject* LevelButton(int level) { return menu->level[static_cast<size_t>(level - 1)].Get(); }
  void Escape() {
    engine.input().TapKey(KeyCode::Escape);
    engine.Frame(kDt);
  }

  Engine engine;
  play* menu = nullptr;
  std::vector<std::string> opened;
};

// Stored 9 opens levels 1 to 9 and locks 10 to 20; nothing stored opens level 1 alone. A locked
// level has a button that is not interactable and a visible badge.
TEST_F(MainMenuTest, GridUnlocksExactlyUpToTheStoredLevel) {
  struct Case {
    int stored;  // 0 = fresh install, nothing stored
    int unlocked;
  };
  for (Case c : {Case{0, 1}, Case{9, 9}, Case{20, 20}}) {
    SCOPED_TRACE(c.stored);
    // Each case starts from an empty store, so neither the level nor EnvironmentNo carries over
    // from the one before.
    engine.prefs().DeleteAll();
    if (c.stored > 0) engine.prefs().SetInt("unlockLevel", c.stored);
    Load();
    menu->playButton();
    EXPECT_FALSE(Active("Title"));
    EXPECT_TRUE(Active("Chooser"));
    menu->EnvironmentSelectionToLevelSelection(1);
    EXPECT_TRUE(Active("Grid"));
    EXPECT_EQ(engine.prefs().GetInt("EnvironmentNo", -1), 1);
    for (int level = 1; level <= play::kLevelCount; ++level) {
      GameObject* button = LevelButton(level);
      const bool open = level <= c.unlocked;
      EXPECT_EQ(button->GetComponent<Button>()->interactable, open) << "level " << level;
      EXPECT_EQ(button->transform().Find("Lock")->gameObject().activeSelf(), !open) << "level " << level;
    }
  }
}

TEST_F(MainMenuTest, PlayLevelStartsTheLoaderOnlyForUnlockedLevels) {
  engine.prefs().SetInt("unlockLevel", 3);
  Load();
  menu->playButton();
  menu->EnvironmentSelectionToLevelSelection(0);

  // Level 4 is one past the stored 3: the call must return without starting the loader or leaving
  // a Selected_level behind.
  menu->PlayLevel(4);
  EXPECT_FALSE(Active("Loader"));
  EXPECT_FALSE(engine.prefs().HasKey("Selected_level"));

  menu->PlayLevel(3);
  EXPECT_TRUE(Active("Loader"));
  EXPECT_EQ(engine.prefs().GetInt("Selected_level"), 3);
  EXPECT_EQ(menu->sceneLoader.Get()->sceneName_s, "VehicleSelect");
  EXPECT_EQ(engine.prefs().GetInt("EnvironmentNo", -1), 0);
}

TEST_F(MainMenuTest, BackKeyLeavesTheGridForTheChooserAndQuitsElsewhere) {
  Load();
  // In the grid the back key returns to the chooser and keeps doing so: it never quits there.
  menu->playButton();
  menu->EnvironmentSelectionToLevelSelection(1);
  Escape();
  EXPECT_TRUE(Active("Chooser"));
  EXPECT_FALSE(Active("Grid"));
  // The flag outlives the switch to the chooser, and that is why the second back key does not
  // quit.
  EXPECT_TRUE(menu->inLevelSelection);
  Escape();
  EXPECT_TRUE(Active("Chooser"));
  EXPECT_FALSE(engine.quitRequested());

  // Left through the on-screen back button, the next back key quits.
  menu->EnvironmentSelectionToLevelSelection(1);
  menu->BackFromLevelSelection();
  EXPECT_FALSE(menu->inLevelSelection);
  Escape();
  EXPECT_TRUE(engine.quitRequested());
}

TEST_F(MainMenuTest, BackKeyOnTheTitleMenuQuits) {
  Load();
  Escape();
  EXPECT_TRUE(engine.quitRequested());
}

TEST_F(MainMenuTest, RateUsBelowFourOnlyStoresTheFlagFiveLightsStarsAndOpensTheStorePage) {
  Load();
  menu->RateUsOpen();
  menu->RateUs(3);
  EXPECT_FALSE(Active("RateUs"));
  EXPECT_EQ(engine.prefs().GetInt("RateUs"), 1);
  EXPECT_TRUE(opened.empty());
  // The dialog above the stars is closed by now, so the check reads activeSelf, which does not
  // depend on the parent.
  for (const Ref<Image>& star : menu->Stars) EXPECT_FALSE(star.Get()->gameObject().activeSelf());

  // Cleared so that the 1 read below can only come from the second rating.
  engine.prefs().DeleteKey("RateUs");
  menu->RateUsOpen();
  menu->RateUs(5);
  EXPECT_FALSE(Active("RateUs"));
  EXPECT_EQ(engine.prefs().GetInt("RateUs"), 1);
  for (const Ref<Image>& star : menu->Stars) EXPECT_TRUE(star.Get()->gameObject().activeSelf());
  ASSERT_EQ(opened.size(), 1u);
  // The menu asks for a market link; on the desktop the launcher receives the form DesktopUrlFor
  // makes of it.
  EXPECT_EQ(opened[0], *Application::DesktopUrlFor("market://details?id=com.test.tidewater"));
}

TEST_F(MainMenuTest, RateUsWithMoreStarsThanTheSceneHasIsReportedNotOverrun) {
  Load();
  LogCapture log;
  // Five stars are asked for with two left: places 0 and 1 exist, place 2 is the first gap and is
  // named in the error. The rating is still stored and the page still opened.
  menu->Stars.resize(2);
  menu->RateUs(5);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "star 2 is missing"));
  EXPECT_EQ(engine.prefs().GetInt("RateUs"), 1);
  EXPECT_EQ(opened.size(), 1u);
}

TEST_F(MainMenuTest, MoreGamesOpensTheDeveloperPageOnlyWhileTheFacadeShowsCustomNativeAds) {
  engine.settings().Set("app.developerPage", "https://play.google.com/store/apps/developer?id=Test+Maker");
  Load();
  menu->MoreAppsClick();  // no facade loaded
  auto* facade = engine.CreateGameObject("Ads")->AddComponent<ShowAdsController>();
  menu->MoreAppsClick();
  EXPECT_TRUE(opened.empty());
  facade->showCustomNativeAdsFlag = true;
  menu->MoreAppsClick();
  EXPECT_EQ(opened, std::vector<std::string>{"https://play.google.com/store/apps/developer?id=Test+Maker"});
  EXPECT_EQ(engine.FindObjectOfType<ClickCounter>()->played, (std::vector<int>{0, 0, 0}));
}

TEST_F(MainMenuTest, ButtonHandlersClickFirstAndWorkWithoutTheSoundObject) {
  Load();
  menu->playButton();
  menu->BackFromEnvironmentSelection();
  menu->OpenPrivacy();
  menu->AcceptPrivacy();
  auto* counter = engine.FindObjectOfType<ClickCounter>();
  EXPECT_EQ(counter->played, (std::vector<int>{0, 0}));  // the privacy buttons are silent
  EXPECT_EQ(engine.prefs().GetInt("PrivacyPolicy"), 1);

  // Destroy does not act at once, so a frame is run before the menu looks for the object again;
  // counter must not be used after that.
  engine.Destroy(&counter->gameObject());
  engine.Frame(kDt);
  LogCapture log;
  menu->playButton();
  menu->playButton();
  EXPECT_TRUE(Active("Chooser"));
  // Two clicks without the object give one warning: the second stays quiet.
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

TEST_F(MainMenuTest, NamePromptGreetsWithTheStoredAndTheEnteredName) {
  // Stored before the scene loads because the prompt greets with this name as soon as it has
  // started.
  engine.prefs().SetString("UserName", "Ana");
  Json prompt = {{"type", "GettingUserName"},
                 {"fields",
                  {{"inputusername", "Field"},
                   {"txtusername", "Greeting"},
                   {"Dialaogeuseername", "NameDialog"},
                   {"Dialaogemainmenue", "Title"},
                   {"panalusername", "GreetingPanel"}}}};
  engine.scenes().LoadSceneFromJson(
      "MainMenu",
      Json{
          {"objects", Json::array({Json{{"name", "Prompt"}, {"components", Json::array({prompt})}},
                                   Json{{"name", "Field"}, {"components", Json::array({Json{{"type", "InputField"}}})}},
                                   Json{{"name", "Greeting"}, {"components", Json::array({Json{{"type", "Text"}}})}},
                                   Panel("NameDialog", true), Panel("Title", false), Panel("GreetingPanel", false)})}});
  engine.Frame(kDt);
  auto* names = engine.FindObjectOfType<GettingUserName>();
  EXPECT_EQ(names->txtusername.Get()->text, "Helo Ana");

  LogCapture log;
  // The entered name replaces the stored one in both the greeting and the preference. Title and
  // GreetingPanel were loaded inactive, so the prompt has opened them.
  names->inputusername.Get()->SetText("Bo");
  names->GettingSettingUsername();
  EXPECT_EQ(names->txtusername.Get()->text, "Helo Bo");
  EXPECT_EQ(engine.prefs().GetString("UserName"), "Bo");
  EXPECT_TRUE(log.Contains("user enterBo"));
  EXPECT_TRUE(Active("Title"));
  EXPECT_TRUE(Active("GreetingPanel"));
}

}  // namespace
}  // namespace tw
