// The menu components are where the player meets them in the shipped scenes, and do their work
// there: click sounds on the buttons whose handlers play none, the loading ring, the coin icon kept
// square, the area music of level 8.

#include <gtest/gtest.h>

#include "game/flow/Buttonclicksound.h"
#include "game/flow/HeightAndWidthMatcher.h"
#include "game/flow/MusicOn.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/RunFor.h"
#include "tests/support/ShippedLevel.h"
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

}  // namespace
}  // namespace tw
