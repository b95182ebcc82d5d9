// The menu components are where the player meets them in the shipped scenes, and do their work
// there: click sounds on the buttons whose handlers play none, the loading ring, the coin icon kept
// square, the area music of level 8, the level grid fitted to the screen, the gameplay intro that
// switches the controls on.

#include <gtest/gtest.h>

#include "game/flow/Buttonclicksound.h"
#include "game/flow/HeightAndWidthMatcher.h"
#include "game/flow/MusicOn.h"
#include "game/flow/SettingUIScale.h"
#include "game/level/Gameplayhud.h"
#include "platform/audio/AudioSource.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScreenMetrics.h"
#include "platform/ui/Text.h"
#include "tests/support/RunFor.h"
#include "tests/support/ShippedLevel.h"
#include "util/AutoType.h"
#include "util/CircularProgressBar.h"

namespace tw {
namespace {

constexpr double kDt = 1.0 / 60.0;

Engine& Open(Engine& engine, const std::string& scene) {
  engine.scenes().SetBuildList({"MainMenu", "VehicleSelect"});
  EXPECT_TRUE(engine.scenes().LoadSceneNow(scene));
  for (int i = 0; i < 3; ++i) engine.Frame(kDt);
  return engine;
}

TEST(ShippedMenusTest, SilentMenuButtonsClickAndTheLoadingRingFillsOverTheLoad) {
  Engine engine(test::ShippedLevel::Options());
  Open(engine, "MainMenu");
  const auto clicks = engine.FindObjectsOfType<Buttonclicksound>(true);
  EXPECT_EQ(clicks.size(), 7u) << "store, privacy, accept, decline, exit, yes, no";
  GameObject* store = &engine.Find("Canvas")->transform().Find("MainMenuPanel/StoreButton")->gameObject();
  ASSERT_NE(store->GetComponent<Buttonclicksound>(), nullptr);
  store->transform().parent()->gameObject().SetActive(true);  // the title menu, slid in
  store->GetComponent<Button>()->Press();
  EXPECT_TRUE(store->GetComponent<AudioSource>()->isPlaying());

  auto* ring = engine.FindObjectOfType<CircularProgressBar>(true);
  ASSERT_NE(ring, nullptr);
  ring->transform().root().gameObject().SetActive(true);  // the loading screen comes up
  test::RunFor(engine, 2.5, kDt);
  EXPECT_NEAR(ring->circularSilder->fillAmount, 0.5f, 0.02f) << "half the loading screen's 5 s";
}

TEST(ShippedMenusTest, TheBoatScreensCoinIconStaysSquareToItsBar) {
  Engine engine(test::ShippedLevel::Options());
  Open(engine, "VehicleSelect");
  auto* matcher = engine.FindObjectOfType<HeightAndWidthMatcher>();
  ASSERT_NE(matcher, nullptr);
  EXPECT_TRUE(matcher->isSetted);
  const Rect icon = matcher->GetComponent<RectTransform>()->ScreenRect();
  const Rect bar = matcher->transform().parent()->gameObject().GetComponent<RectTransform>()->ScreenRect();
  EXPECT_NEAR(icon.width, bar.height, 0.5f);
}

TEST(ShippedMenusTest, LevelEightsHarbourPlaysItsMusicWhileTheBoatIsInside) {
  test::ShippedLevel game(8, 0);
  Engine& e = game.engine();
  auto* area = e.FindObjectOfType<MusicOn>();
  ASSERT_NE(area, nullptr);
  AudioSource* band = area->music.Get();
  ASSERT_NE(band, nullptr);
  EXPECT_FALSE(band->gameObject().activeSelf());
  Collider* boat = nullptr;
  for (Collider* c : e.FindObjectsOfType<Collider>()) {
    if (c->CompareTag("PlayerC")) boat = c;
  }
  ASSERT_NE(boat, nullptr);
  for (int visit = 0; visit < 2; ++visit) {
    area->OnTriggerEnter(*boat);
    game.Run(1);
    EXPECT_TRUE(band->isPlaying()) << "visit " << visit;
    area->OnTriggerExit(*boat);
    game.Run(1);
    EXPECT_FALSE(band->gameObject().activeSelf());
  }
}

TEST(ShippedMenusTest, TheLevelGridFitsAboveTheBackRowOnEveryScreenAndThenHoldsStill) {
  const struct { int width, height; } screens[] = {{1280, 720}, {2400, 1080}, {1600, 1200}};
  Engine engine(test::ShippedLevel::Options());
  Open(engine, "MainMenu");
  GameObject& panel = engine.Find("Canvas")->transform().Find("LevelPanel")->gameObject();
  panel.SetActive(true);
  // One after another on the same open grid, as a phone turned or a window resized: each new size
  // starts the fitting again.
  for (const auto& size : screens) {
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    ScreenMetrics::Of(engine).SetSize(size.width, size.height);
    test::RunFor(engine, 1.0, kDt);
    Transform& grid = *panel.transform().Find("Grid");
    const float settled = grid.localScale().x;
    // The strict comparisons alone flipped the scale by 0.01 every frame from here on.
    test::RunFor(engine, 0.5, kDt);
    EXPECT_FLOAT_EQ(grid.localScale().x, settled);

    const Rect box = grid.gameObject().GetComponent<RectTransform>()->ScreenRect();
    const Rect limit = panel.transform().Find("GridLimit")->gameObject().GetComponent<RectTransform>()->ScreenRect();
    const Rect heading = panel.transform().Find("Heading")->gameObject().GetComponent<RectTransform>()->ScreenRect();
    const Rect back = panel.transform().Find("BackButton")->gameObject().GetComponent<RectTransform>()->ScreenRect();
    // Screen y grows downwards: the grid ends above the limit, within one step of it on one side.
    EXPECT_LE(box.yMax(), limit.y + 0.5f);
    EXPECT_GE(box.x, limit.x - 0.5f);
    const float step = 0.01f * std::max(box.width, box.height) / settled;
    EXPECT_TRUE(limit.y - box.yMax() <= step || box.x - limit.x <= step) << "it stopped short of both edges";
    EXPECT_GT(box.y, heading.yMax()) << "under the heading";
    EXPECT_TRUE(box.yMax() <= back.y || box.x >= back.xMax()) << "clear of BACK";
    if (size.width == 1280) {
      EXPECT_NEAR(settled, 1.0f, 0.011f) << "the design size is the designed grid";
    }
  }
}

TEST(ShippedMenusTest, TheGameplayIntroTypesOnceTheObjectiveIsClosedAndThenTheControlsComeOn) {
  LogCapture log;
  Engine engine(test::ShippedLevel::Options());
  engine.scenes().SetBuildList({"GamePlay", "Environment_1"});
  engine.prefs().SetInt("Selected_level", 1);
  ASSERT_TRUE(engine.scenes().LoadSceneNow("GamePlay"));
  Gameplayhud* hud = Gameplayhud::Instance();
  ASSERT_NE(hud, nullptr);
  auto hudObject = [&](const std::string& path) -> GameObject* {
    Transform* t = hud->transform().Find("Canvas/" + path);
    return t ? &t->gameObject() : nullptr;
  };
  GameObject* pause = hudObject("Pause");
  GameObject* help = hudObject("Help");
  GameObject* up = hudObject("DriveControls/Controls/Up");
  GameObject* down = hudObject("DriveControls/Controls/Down");
  GameObject* stick = hudObject("DriveControls/Controls/Joystick");
  GameObject* knob = hudObject("DriveControls/Controls/Joystick/MobileJoystick");
  GameObject* ring = hudObject("MiniMapCircle");
  for (GameObject* g : {pause, help, up, down, stick, knob, ring}) ASSERT_NE(g, nullptr);
  auto controlsOn = [&] {
    return up->activeSelf() && down->activeSelf() && stick->GetComponent<Image>()->enabled() &&
           knob->GetComponent<Image>()->enabled() && ring->transform().localScale() == Vector3(1, 1, 1) &&
           pause->GetComponent<Button>()->enabled() && help->GetComponent<Button>()->enabled();
  };
  auto* typing = engine.FindObjectOfType<AutoType>(true);
  ASSERT_NE(typing, nullptr);

  // Behind the objective the level barely moves: the intro waits for it to be closed.
  test::RunFor(engine, 5.0, kDt);
  EXPECT_FALSE(typing->gameObject().activeInHierarchy());
  EXPECT_FALSE(pause->GetComponent<Button>()->enabled());
  hud->CloseObjectiveDialog();
  test::RunFor(engine, 2.4, kDt);
  EXPECT_FALSE(controlsOn());
  test::RunFor(engine, 2.0, kDt);
  EXPECT_TRUE(controlsOn());
  EXPECT_EQ(typing->GetComponent<Text>()->text, typing->message);
  EXPECT_FALSE(log.Contains(LogLevel::Error, "AutoType"));

  // Help shows the objective again over the held level; closing it does not type the intro again.
  hud->OnHelpPressed();
  EXPECT_TRUE(hud->Objectivedialog->activeSelf());
  EXPECT_FALSE(hud->InPlay());
  hud->CloseObjectiveDialog();
  test::RunFor(engine, 0.5, kDt);
  EXPECT_TRUE(hud->InPlay());
  EXPECT_EQ(typing->GetComponent<Text>()->text, typing->message);
}

}  // namespace
}  // namespace tw
