// No control covers another on any screen a player meets, at the reference size and at phone
// proportions and density, with the banners and their black bars up: the visible buttons, the
// extents of the visible texts and the banners of each screen (on the play screen those of every
// canvas, the level's own included), read through the automation protocol from the game running
// as a process, may not intersect (a label inside its own button is no overlap), and each lies
// inside the screen.

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "tests/app/MenuPlayer.h"
#include "tests/support/TempFolder.h"

namespace tw::test {
namespace {

struct Box {
  std::string path;
  std::string kind;
  double x, y, w, h;
};

Box BoxOf(const Json& e) {
  const Json& r = e["rect"];
  return {e["path"].get<std::string>(), e["kind"].get<std::string>(), r[0].get<double>(),
          r[1].get<double>(),           r[2].get<double>(),           r[3].get<double>()};
}

std::vector<Box> Boxes(const Json& list) {
  std::vector<Box> out;
  for (const Json& e : list) out.push_back(BoxOf(e));
  return out;
}

// `inner` lies inside `outer`'s object (its label, its own picture's caption).
bool Within(const Box& inner, const Box& outer) {
  return inner.path.size() > outer.path.size() && inner.path.compare(0, outer.path.size() + 1, outer.path + "/") == 0;
}

// A box as a failure names it: its kind, path and screen rect.
std::string Describe(const Box& b) {
  char rect[96];
  std::snprintf(rect, sizeof rect, " [%.0f %.0f %.0f %.0f]", b.x, b.y, b.w, b.h);
  return b.kind + " " + b.path + rect;
}

// Whether `object` (an answer of `find`) carries the component `type`.
bool Has(const Json& object, const std::string& type) {
  for (const Json& c : object["components"]) {
    if (c == type) return true;
  }
  return false;
}

// Overlaps of more than a pixel each way; banners and the bars behind them belong together.
std::vector<std::string> Overlaps(const std::vector<Box>& boxes) {
  std::vector<std::string> out;
  for (size_t i = 0; i < boxes.size(); ++i) {
    for (size_t j = i + 1; j < boxes.size(); ++j) {
      const Box& a = boxes[i];
      const Box& b = boxes[j];
      if (Within(a, b) || Within(b, a)) continue;
      const bool adA = a.kind == "banner" || a.kind == "bar";
      const bool adB = b.kind == "banner" || b.kind == "bar";
      if (adA && adB) continue;
      const double w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
      const double h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
      if (w > 1 && h > 1) out.push_back(Describe(a) + " x " + Describe(b));
    }
  }
  return out;
}

struct ScreenSize {
  int width, height;
  double dpi;  // a desktop monitor's 96, or a phone's density (its banners are taller in pixels)
};

class LayoutOverlapTest : public ::testing::TestWithParam<ScreenSize> {
 protected:
  LayoutOverlapTest() : game(dir.Path()) {}

  // What shows now under `roots` (paths or object ids), with the banners and bars.
  void Check(const std::string& screen, const std::vector<Json>& roots) {
    SCOPED_TRACE(screen);
    game.Send({{"cmd", "step"}, {"frames", 2}});
    std::vector<Box> boxes;
    std::set<uint64_t> seen;  // a canvas inside another is listed under both
    for (const Json& root : roots) {
      Json a = game.Send({{"cmd", "ui.layout"}, {"under", root}});
      ASSERT_TRUE(a["ok"]) << root << ": " << a.dump();
      for (const Json& e : a["result"]) {
        if (seen.insert(e["id"].get<uint64_t>()).second) boxes.push_back(BoxOf(e));
      }
    }
    ASSERT_FALSE(boxes.empty());
    const Json overlay = game.Send({{"cmd", "ads.overlay"}})["result"];
    int banners = 0;
    for (const Json& banner : overlay.value("banners", Json::array())) {
      const Json& r = banner["rect"];
      boxes.push_back({"banner:" + banner["adUnit"].get<std::string>(), "banner", r[0], r[1], r[2], r[3]});
      ++banners;
    }
    const Json bars = game.Send({{"cmd", "find"}, {"component", "BannerBlackBarCanvasController"}})["result"];
    for (const Json& bar : bars) {
      for (Box& b : Boxes(game.Send({{"cmd", "ui.layout"}, {"under", bar["id"]}, {"images", true}})["result"])) {
        b.kind = "bar";
        boxes.push_back(std::move(b));
      }
    }
    if (expectBanners) {
      EXPECT_GT(banners, 0) << "the banners are up";
    }
    std::vector<std::string> overlaps = Overlaps(boxes);
    EXPECT_TRUE(overlaps.empty()) << ::testing::PrintToString(overlaps);
    EXPECT_TRUE(OffScreen(boxes).empty()) << ::testing::PrintToString(OffScreen(boxes));
  }
  // What of `boxes` reaches more than a pixel past an edge of the screen.
  std::vector<std::string> OffScreen(const std::vector<Box>& boxes) const {
    const double width = GetParam().width;
    const double height = GetParam().height;
    std::vector<std::string> out;
    for (const Box& b : boxes) {
      if (b.x < -1 || b.y < -1 || b.x + b.w > width + 1 || b.y + b.h > height + 1) out.push_back(b.kind + " " + b.path);
    }
    return out;
  }
  // Lets `seconds` pass, closing full-screen ads as a player would (they stop the game's time).
  void Advance(double seconds) {
    for (double t = 0; t < seconds; t += 0.25) {
      game.CloseShownAd();
      game.Send({{"cmd", "advance"}, {"seconds", 0.25}});
    }
    game.CloseShownAd();
  }
  // Lets `seconds` of game time pass with no ad on screen: the menus' motions run on game time,
  // which stands still under a full-screen ad, and a screen is checked once they have ended.
  void Settle(double seconds) {
    for (int i = 0; i < 200; ++i) {
      game.CloseShownAd();
      if (game.Send({{"cmd", "ads.overlay"}})["result"].value("cover", "none") == "none") break;
      game.Send({{"cmd", "advance"}, {"seconds", 0.25}});
    }
    const double start = game.Send({{"cmd", "time"}})["result"]["time"].get<double>();
    for (int i = 0; i < 400; ++i) {
      if (game.Send({{"cmd", "time"}})["result"]["time"].get<double>() - start >= seconds) break;
      Advance(0.25);
    }
  }
  // Every canvas drawn now but the banners' bars (checked beside their banners): the HUD's, the
  // level's own (its controls and hints) and any the gameplay scenes add.
  std::vector<Json> Canvases() {
    std::vector<Json> roots;
    const Json canvases = game.Send({{"cmd", "find"}, {"component", "Canvas"}})["result"];
    for (const Json& canvas : canvases) {
      if (!Has(canvas, "BannerBlackBarCanvasController")) roots.push_back(canvas["id"]);
    }
    return roots;
  }
  // Closes the objective and waits for the intro to switch the drive controls and the pause button on.
  void StartPlaying() {
    ASSERT_TRUE(ClickPath("GameplayHUD/Canvas/ObjectiveDialog/Card/Play"));
    const uint64_t pause = game.Find("Pause");
    auto pauseOn = [&] {
      return game.Send({{"cmd", "get"}, {"component", "Button"}, {"field", "enabled"}, {"object", pause}})["result"] ==
             true;
    };
    for (int i = 0; i < 120 && !pauseOn(); ++i) Advance(0.25);
    ASSERT_TRUE(pauseOn()) << "the intro switches the pause button on";
  }
  // Shows everything the play screen can show at once: the HUD's hurry warning, a hit message and
  // the horn, and the level's own hints (which go after their first seconds).
  void ShowEverything() {
    for (const char* path : {"Hurry", "Horn", "HazardMessage"}) {
      Json found =
          game.Send({{"cmd", "find"}, {"path", std::string("GameplayHUD/Canvas/") + path}, {"includeInactive", true}});
      ASSERT_FALSE(found["result"].empty()) << path;
      game.Send({{"cmd", "setActive"}, {"object", found["result"][0]["id"]}, {"value", true}});
    }
    game.Send({{"cmd", "set"},
               {"component", "Text"},
               {"field", "text"},
               {"value", "Hit! Power 4 of 5"},
               {"object", game.Find("HazardMessage")}});
    const Json hints = game.Send({{"cmd", "find"}, {"name", "Hint"}, {"includeInactive", true}})["result"];
    for (const Json& hint : hints) {
      if (Has(hint, "Text")) game.Send({{"cmd", "setActive"}, {"object", hint["id"]}, {"value", true}});
    }
  }
  // Presses the button at `path`; false when it is not there or refuses.
  bool ClickPath(const std::string& path) {
    Json found = game.Send({{"cmd", "find"}, {"path", path}});
    if (found["ok"] != true || found["result"].empty()) return false;
    return game.Send({{"cmd", "click"}, {"object", found["result"][0]["id"]}})["ok"] == true;
  }

  TempFolder dir;
  MenuPlayer game;
  bool expectBanners = false;
};

TEST_P(LayoutOverlapTest, NoControlOverlapsAnotherOnAnyScreen) {
  const ScreenSize size = GetParam();
  game.Send({{"cmd", "step"}, {"frames", 3}});
  // After the device profile has set its resolution: the phone's screen.
  Json screen = game.Send({{"cmd", "screen"}, {"width", size.width}, {"height", size.height}, {"dpi", size.dpi}});
  ASSERT_TRUE(screen["ok"]) << screen.dump();
  ASSERT_TRUE(game.WaitFor("YesButton"));
  Check("consent question", {"ConsentCanvas"});
  ASSERT_TRUE(game.Click("YesButton"));
  ASSERT_TRUE(game.WaitForScene("MainMenu"));
  Advance(4);
  expectBanners = true;
  Check("name prompt", {"NameDialog"});
  ASSERT_TRUE(game.Click("OkButton"));
  Settle(3);
  Check("title menu", {"MainMenuPanel", "GreetingPanel"});

  const struct {
    const char* open;
    const char* dialog;
    const char* close;
  } dialogs[] = {{"Settingbtn", "SettingsDialog", "CloseButton"},
                 {"StoreButton", "StorePanel", "BackButton"},
                 {"PrivacyButton", "PrivacyPanel", "DeclineButton"},
                 {"ExitButton", "QuitPanel", "NoButton"},
                 {"RateUsbtn", "RateUsDialog", "LaterButton"}};
  for (const auto& d : dialogs) {
    ASSERT_TRUE(game.Click(d.open)) << d.open;
    Settle(1.5);
    Check(d.dialog, {d.dialog});
    ASSERT_TRUE(ClickPath(std::string("Canvas/") + d.dialog + "/" + d.close)) << d.close;
    Advance(1.5);
  }

  game.Send({{"cmd", "prefs.set"}, {"key", "unlockLevel"}, {"type", "int"}, {"value", 11}});
  ASSERT_TRUE(game.Click("Playbtn"));
  Check("environment chooser", {"EnvironmentPanel", "GreetingPanel"});
  ASSERT_TRUE(game.Click("TropicalIsland"));
  Check("level grid", {"LevelPanel", "GreetingPanel"});
  ASSERT_TRUE(game.Click("Level11"));  // a level with obstacles: the power meter is up
  ASSERT_TRUE(game.WaitForScene("VehicleSelect"));
  Advance(1);
  Check("boat selection", {"Canvas"});
  ASSERT_TRUE(game.Click("PlayButton"));
  ASSERT_TRUE(game.WaitForScene("GamePlay", 12));
  Advance(2);
  Check("objective", {"GameplayHUD/Canvas/ObjectiveDialog"});
  ASSERT_NO_FATAL_FAILURE(StartPlaying());
  ASSERT_NO_FATAL_FAILURE(ShowEverything());
  Check("play on the levers", Canvases());
  ASSERT_TRUE(game.Click("Pause"));
  Check("pause", {"GameplayHUD/Canvas/PauseDialog"});
  ASSERT_TRUE(game.Click("Resume"));
  Json fail = game.Send(
      {{"cmd", "call"}, {"component", "Gameplayhud"}, {"method", "ShowFailedDialog"}, {"args", Json::array()}});
  ASSERT_TRUE(fail["ok"]) << fail.dump();
  ASSERT_TRUE(game.WaitFor("LevelFail", 30));
  Advance(4);
  Check("level failed", {"GameplayHUD/Canvas/LevelFail"});
  game.Send({{"cmd", "setActive"}, {"object", game.Find("LevelFail")}, {"value", false}});
  Json win = game.Send(
      {{"cmd", "call"}, {"component", "Gameplayhud"}, {"method", "ShowLevelCompleteDialog"}, {"args", Json::array()}});
  ASSERT_TRUE(win["ok"]) << win.dump();
  ASSERT_TRUE(game.WaitFor("LevelComplete", 30));
  Advance(6);
  Check("level complete", {"GameplayHUD/Canvas/LevelComplete"});
  game.Send({{"cmd", "quit"}});
}

// The first levels steer with the HUD's pedals and helm, not the levers: their play screen apart.
TEST_P(LayoutOverlapTest, NothingOverlapsOnAPedalLevel) {
  const ScreenSize size = GetParam();
  game.Send({{"cmd", "step"}, {"frames", 3}});
  ASSERT_TRUE(game.Send({{"cmd", "screen"}, {"width", size.width}, {"height", size.height}, {"dpi", size.dpi}})["ok"]);
  ASSERT_TRUE(game.WaitFor("YesButton"));
  ASSERT_TRUE(game.Click("YesButton"));
  ASSERT_TRUE(game.WaitForScene("MainMenu"));
  Advance(4);
  ASSERT_TRUE(game.Click("OkButton"));
  Settle(3);
  ASSERT_TRUE(game.Click("Playbtn"));
  ASSERT_TRUE(game.Click("TropicalIsland"));
  ASSERT_TRUE(game.Click("Level1"));
  ASSERT_TRUE(game.WaitForScene("VehicleSelect"));
  Advance(1);
  ASSERT_TRUE(game.Click("PlayButton"));
  ASSERT_TRUE(game.WaitForScene("GamePlay", 12));
  Advance(2);
  expectBanners = true;
  ASSERT_NO_FATAL_FAILURE(StartPlaying());
  ASSERT_NO_FATAL_FAILURE(ShowEverything());
  Check("play on the pedals", Canvases());
  game.Send({{"cmd", "quit"}});
}

INSTANTIATE_TEST_SUITE_P(Screens, LayoutOverlapTest,
                         ::testing::Values(ScreenSize{1280, 720, 96}, ScreenSize{2400, 1080, 96},
                                           ScreenSize{1600, 1200, 96}, ScreenSize{2400, 1080, 400}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height) + "at" +
                                  std::to_string(static_cast<int>(info.param.dpi)) + "dpi";
                         });

}  // namespace
}  // namespace tw::test
