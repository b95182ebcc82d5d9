// Banners as the player sees them: at the sizes and positions the SDKs report, above the game's
// black bars, and with the HUD's top controls moved clear of them.
#include "platform/adview/BannerLayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/adview/BannerSafeArea.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScreenMetrics.h"
#include "platform/ui/UIHitTest.h"
#include "tests/platform/adview/AdViewFixture.h"

namespace tw {
namespace {

// Drives the simulated ad SDKs through their own calls and checks the rectangles the banner layer
// ends up drawing. A test initialises an SDK, asks for banners, then runs frames until placed()
// lists them, because loads finish only after a simulated delay. Rects are in screen pixels with y
// growing downwards from the top edge, so a banner at the top has y 0 and topInset equals its
// yMax. The tests of menus and HUD record a layout before any banner exists, then check what moves
// aside and that it returns. Rects that merely share an edge do not count as overlapping.
bool Overlap(const Rect& a, const Rect& b) {
  return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

// GoogleTest builds a new fixture object for each test, so the short latencies and display times
// set in the AdViewFixture constructor apply afresh every time.
class BannerLayerTest : public ::testing::Test, public test::AdViewFixture {
 protected:
  // A phone's screen: 2400 x 1080 pixels at 440 dpi, 2.75 pixels per dp.
  void UsePhoneScreen() {
    // The expected sizes rest on this scale: 440 / 160 = 2.75, so a 320 x 50 dp banner is 880 x
    // 137.5 pixels.
    ScreenMetrics::Of(engine).SetSize(2400, 1080);
    ScreenMetrics::Of(engine).SetDpi(440);
  }
  // Needs InitAdmob to have run. It waits for any placed banner, not for this one in particular,
  // so it suits tests that have no other banner up.
  std::shared_ptr<AdmobBannerView> ShowAdmobBanner(AdmobAdSize size, AdmobAdPosition position) {
    auto view = AdmobApi().CreateBannerView(test::kAdmobBanner, size, position);
    view->LoadAd(AdmobAdRequest{});
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value.
    EXPECT_TRUE(RunUntil([&] { return !View().banners().placed().empty(); }));
    return view;
  }
  // Returns copies, so a test can sort or keep the rects while later frames change the layer's own
  // list. The const_cast is there because View() is not a const method.
  std::vector<Rect> Placed() const {
    std::vector<Rect> out;
    for (const BannerLayer::Placed& p : const_cast<BannerLayerTest*>(this)->View().banners().placed())
      out.push_back(p.rect);
    return out;
  }
};

// Expected rects are the dp size times 2.75, centred for Top. The leaderboard is 728 x 90 dp: 728
// x 2.75 = 2002 wide, 90 x 2.75 = 247.5 high, and x = (2400 - 2002) / 2 = 199.
struct AdmobCase {
  const char* name;
  AdmobAdSize size;
  AdmobAdPosition position;
  Rect expected;  // screen pixels on the phone's screen
};

class AdmobBannerSizes : public BannerLayerTest, public ::testing::WithParamInterface<AdmobCase> {};

TEST_P(AdmobBannerSizes, AnAdmobBannerIsDrawnAtTheSizeAndPlaceTheSdkMeasures) {
  const AdmobCase c = GetParam();
  UsePhoneScreen();
  InitAdmob();
  auto view = ShowAdmobBanner(c.size, c.position);
  ASSERT_EQ(View().banners().placed().size(), 1u);
  const Rect r = View().banners().placed()[0].rect;
  EXPECT_FLOAT_EQ(r.x, c.expected.x);
  EXPECT_FLOAT_EQ(r.y, c.expected.y);
  EXPECT_FLOAT_EQ(r.width, c.expected.width);
  EXPECT_FLOAT_EQ(r.height, c.expected.height);
  EXPECT_FLOAT_EQ(r.height, view->GetHeightInPixels()) << "the height the facade's black bars are sized by";
  // With a single banner at the top, the inset is that banner's bottom edge.
  EXPECT_FLOAT_EQ(View().topInset(), r.yMax());
  // placed() is the layer's own record, while this reads the scene object that is drawn, so the
  // two must agree. RectOf gives an empty rect for a missing object, which fails the width check
  // instead of crashing.
  const Rect drawn = RectOf(engine.Find("AdView.Banners/Banner0"));
  EXPECT_FLOAT_EQ(drawn.x, r.x);
  EXPECT_FLOAT_EQ(drawn.y, r.y);
  EXPECT_FLOAT_EQ(drawn.width, r.width);
  EXPECT_FLOAT_EQ(drawn.height, r.height);

  // The view stays alive here, so it is hiding, not destruction, that must empty the layer and
  // bring the inset back to 0.
  view->Hide();
  Frame();
  EXPECT_TRUE(View().banners().placed().empty());
  EXPECT_FLOAT_EQ(View().topInset(), 0.0f);
}

// The adaptive banner is the one the Part's formula asks for at 55 % of the width: 55/100 x 2400 / 440 x 160 = 480 dp.
INSTANTIATE_TEST_SUITE_P(
    Sizes, AdmobBannerSizes,
    ::testing::Values(
        AdmobCase{"standard", AdmobAdSize::Banner(), AdmobAdPosition::TopRight, {1520, 0, 880, 137.5f}},
        AdmobCase{"adaptive",
                  AdmobAdSize::GetLandscapeAnchoredAdaptiveBannerAdSizeWithWidth(480),
                  AdmobAdPosition::Top,
                  {540, 0, 1320, 206.25f}},
        AdmobCase{"medium_rectangle", AdmobAdSize::MediumRectangle(), AdmobAdPosition::TopLeft, {0, 0, 825, 687.5f}},
        AdmobCase{"iab", AdmobAdSize::IABBanner(), AdmobAdPosition::Top, {556.5f, 0, 1287, 165}},
        AdmobCase{"leaderboard", AdmobAdSize::Leaderboard(), AdmobAdPosition::Top, {199, 0, 2002, 247.5f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BannerLayerTest, MaxBannersSitInTheTopCornersInDualModeAndAcrossTheTopOnBlackInSingleMode) {
  UsePhoneScreen();
  InitMax();
  MaxApi().CreateBanner(test::kMaxBanner1, MaxBannerPosition::TopLeft);
  MaxApi().CreateBanner(test::kMaxBanner2, MaxBannerPosition::TopRight);
  for (const char* unit : {test::kMaxBanner1, test::kMaxBanner2}) {
    // Alpha 0 asks for no strip behind the banner, which the layer reports below as a background
    // of width 0.
    MaxApi().SetBannerBackgroundColor(unit, MaxColor{0, 0, 0, 0});
    MaxApi().ShowBanner(unit);
  }
  ASSERT_TRUE(RunUntil([&] { return View().banners().placed().size() == 2; }));
  std::vector<Rect> dual = Placed();
  // Sorted by x so that the checks do not depend on the order in which the two loads finish: index
  // 0 is the left corner, index 1 the right at 2400 - 880 = 1520.
  std::sort(dual.begin(), dual.end(), [](const Rect& a, const Rect& b) { return a.x < b.x; });
  EXPECT_FLOAT_EQ(dual[0].x, 0);
  EXPECT_FLOAT_EQ(dual[1].x, 2400 - 880);
  for (const Rect& r : dual) {
    EXPECT_FLOAT_EQ(r.y, 0);
    EXPECT_FLOAT_EQ(r.width, 880);  // 320 x 50 dp
    EXPECT_FLOAT_EQ(r.height, 137.5f);
  }
  for (const BannerLayer::Placed& p : View().banners().placed()) EXPECT_EQ(p.background.width, 0) << "clear";

  // Both units are destroyed first because the first one is created again below at another
  // position.
  MaxApi().DestroyBanner(test::kMaxBanner1);
  MaxApi().DestroyBanner(test::kMaxBanner2);
  MaxApi().CreateBanner(test::kMaxBanner1, MaxBannerPosition::TopCenter);
  MaxApi().SetBannerBackgroundColor(test::kMaxBanner1, MaxColor{0, 0, 0, 1});
  MaxApi().ShowBanner(test::kMaxBanner1);
  // The position is checked as well as the count, so that a banner left over from the dual pair
  // cannot end the wait.
  ASSERT_TRUE(RunUntil([&] {
    return View().banners().placed().size() == 1 && View().banners().placed()[0].banner.position == "TopCenter";
  }));
  // A reference into the layer's list, good only because no frame runs after it is taken.
  const BannerLayer::Placed& single = View().banners().placed()[0];
  // The banner keeps its 880 pixels and is centred at x = 760, while its opaque background spans
  // the full 2400.
  EXPECT_FLOAT_EQ(single.rect.x, (2400 - 880) / 2.0f);
  EXPECT_FLOAT_EQ(single.background.x, 0);
  EXPECT_FLOAT_EQ(single.background.width, 2400);
  EXPECT_FLOAT_EQ(single.background.height, 137.5f);
}

TEST_F(BannerLayerTest, BannersAreDrawnAndHitAboveTheFacadesBlackBars) {
  InitAdmob();
  GameObject* bars = engine.InstantiateTemplate("BannerBlackBarCanvas");
  ASSERT_NE(bars, nullptr);
  ShowAdmobBanner(AdmobAdSize::Banner(), AdmobAdPosition::TopRight);
  const Rect banner = Placed().at(0);
  const Rect bar = RectOf(engine.Find("BannerBlackBarCanvas/RightBar"));
  // Without this overlap the hit test and draw order below would prove nothing about which of the
  // two is on top.
  ASSERT_TRUE(Overlap(banner, bar)) << "the bar lies behind the banner";

  // The hit may be a child deep inside the banner canvas, so it is the root's name that is
  // compared.
  GameObject* hit = UIHitTestObject(engine, banner.center());
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->transform().root().gameObject().name(), "AdView.Banners");
  const std::vector<Graphic*> order = GraphicsInDrawOrder(engine);
  // Gives the index of the first graphic under the named root, or order.size() when there is none.
  // A higher index is drawn later and so lies on top.
  auto at = [&](const std::string& root) {
    return std::find_if(order.begin(), order.end(),
                        [&](Graphic* g) { return g->transform().root().gameObject().name() == root; }) -
           order.begin();
  };
  EXPECT_LT(at("BannerBlackBarCanvas"), at("AdView.Banners"));
}

TEST_F(BannerLayerTest, TheHudsTopControlsMoveBelowTheBannersAndBackWhenTheyGo) {
  ScreenMetrics::Of(engine).SetDpi(160);  // 320 x 50 dp banners are 320 x 50 pixels
  GameObject* hud = engine.InstantiateTemplate("GameplayHUD");
  ASSERT_NE(hud, nullptr);
  // A frame lays out the HUD before its resting positions are recorded; they must be taken before
  // any banner is placed.
  Frame();
  const std::vector<std::string> controls = {"GameplayHUD/Canvas/Clock", "GameplayHUD/Canvas/Pause",
                                             "GameplayHUD/Canvas/TopBar"};
  std::vector<Rect> before;
  for (const std::string& path : controls) before.push_back(RectOf(engine.Find(path)));

  InitAdmob();
  auto right = AdmobApi().CreateBannerView(test::kAdmobBanner, AdmobAdSize::Banner(), AdmobAdPosition::TopRight);
  auto left = AdmobApi().CreateBannerView(test::kAdmobBanner, AdmobAdSize::Banner(), AdmobAdPosition::TopLeft);
  right->LoadAd(AdmobAdRequest{});
  left->LoadAd(AdmobAdRequest{});
  ASSERT_TRUE(RunUntil([&] { return View().banners().placed().size() == 2; }));
  Frame();
  EXPECT_FLOAT_EQ(View().topInset(), 50.0f);
  // Checks the premise: the pause button's old place really was covered, so the checks below
  // cannot pass without a move.
  EXPECT_TRUE(Overlap(before[1], Placed()[0]) || Overlap(before[1], Placed()[1])) << "the pause button was under one";
  for (size_t i = 0; i < controls.size(); ++i) {
    const Rect now = RectOf(engine.Find(controls[i]));
    for (const Rect& banner : Placed()) EXPECT_FALSE(Overlap(now, banner)) << controls[i];
    // Controls move down only; their horizontal place must not change.
    EXPECT_FLOAT_EQ(now.x, before[i].x);
  }

  right->Hide();
  left->Hide();
  // Two frames are allowed, so the result does not depend on whether the controls are laid out
  // before or after the banners leave within a frame.
  Frame();
  Frame();
  for (size_t i = 0; i < controls.size(); ++i) EXPECT_FLOAT_EQ(RectOf(engine.Find(controls[i])).y, before[i].y);
}

// A menu that already clears short banners keeps its layout: with asFarAsNeeded each top row
// moves only by what the banners reach into it past its headroom, a centred card only when asked.
TEST_F(BannerLayerTest, RowsMoveOnlyAsFarAsTheBannersReachIntoThem) {
  ScreenMetrics::Of(engine).SetDpi(160);  // 320 x 50 dp banners are 320 x 50 pixels
  GameObject* canvas = engine.CreateGameObject("Menu");
  canvas->AddComponent<Canvas>();
  auto* full = canvas->AddComponent<RectTransform>();
  full->anchorMin = {0, 0};
  full->anchorMax = {1, 1};
  auto* safe = canvas->AddComponent<BannerSafeArea>();
  safe->asFarAsNeeded = true;
  safe->headroom = 10;
  // Equal anchors make sizeDelta the true size, so the row's top edge is at y + 30 from its
  // anchor. For the card, anchored at mid-screen, 330 + 30 = 360 is half of a 720 pixel screen,
  // which puts its top on the screen's edge.
  auto child = [&](const char* name, Vector2 anchor, float y) {
    GameObject* g = engine.CreateGameObject(name);
    g->transform().SetParent(&canvas->transform(), false);
    auto* rect = g->AddComponent<RectTransform>();
    rect->anchorMin = rect->anchorMax = anchor;
    rect->anchoredPosition = {0, y};
    rect->sizeDelta = {400, 60};  // top edge 30 above y
    return g;
  };
  const GameObject* clear = child("Clear", {0.5f, 1}, -100);     // top 70 below the edge
  const GameObject* reached = child("Reached", {0.5f, 1}, -50);  // top 20 below it
  const GameObject* card = child("Card", {0.5f, 0.5f}, 330);     // top 0 below it, centred
  Frame();
  const Rect before[] = {RectOf(clear), RectOf(reached), RectOf(card)};

  InitAdmob();
  auto banner = AdmobApi().CreateBannerView(test::kAdmobBanner, AdmobAdSize::Banner(), AdmobAdPosition::Top);
  banner->LoadAd(AdmobAdRequest{});
  ASSERT_TRUE(RunUntil([&] { return View().banners().placed().size() == 1; }));
  Frame();
  ASSERT_FLOAT_EQ(View().topInset(), 50.0f);
  EXPECT_FLOAT_EQ(RectOf(clear).y, before[0].y) << "50 + 6 does not reach 70 less 10";
  // anchoredPosition grows upwards but screen rects grow downwards, so a larger y here means the
  // row moved down.
  EXPECT_FLOAT_EQ(RectOf(reached).y, before[1].y + 26.0f) << "56 reaches 26 past 20 + 10";
  EXPECT_FLOAT_EQ(RectOf(card).y, before[2].y) << "cards stay unless asked";

  // The option is switched on while the banner is already up, and one frame is enough for it to
  // act. The card's top is 0 below the edge, so it moves 56 - (0 + 10) = 46.
  safe->cards = true;
  Frame();
  EXPECT_FLOAT_EQ(RectOf(card).y, before[2].y + 46.0f);
  // The shift is worked out from the row's original place each frame; adding to the last one would
  // have given 52 here.
  EXPECT_FLOAT_EQ(RectOf(reached).y, before[1].y + 26.0f) << "no move adds to the last";

  banner->Hide();
  Frame();
  Frame();
  const GameObject* rows[] = {clear, reached, card};
  for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(RectOf(rows[i]).y, before[i].y) << rows[i]->name();
}

}  // namespace
}  // namespace tw
