// Layout of anchored, pivoted, scaled elements on several screens, and which element a point hits.
#include <gtest/gtest.h>

#include "platform/runtime/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScreenMetrics.h"
#include "platform/ui/UIHitTest.h"

namespace tw {
namespace {

// Checks where anchored, pivoted and scaled elements land on the screen, and which of them a point
// hits. Element builds an object with a RectTransform and an Image under a given parent, and the
// tests compare that Image with what UIHitTest returns. One parameterised test runs a table of
// single elements on several screen sizes; the others cover a scaled parent, overlapping canvases
// and an element without a canvas. Offsets go in with y pointing up, while the expected rectangles
// have y pointing down from the top edge, so vertical values are flipped against the screen
// height.
GameObject* Element(Engine& engine, const std::string& name, Transform* parent, Vector2 anchorMin, Vector2 anchorMax,
                    Vector2 pivot, Vector2 position, Vector2 size) {
  GameObject* g = engine.CreateGameObject(name);
  g->transform().SetParent(parent, false);
  auto* rt = g->AddComponent<RectTransform>();
  rt->anchorMin = anchorMin;
  rt->anchorMax = anchorMax;
  rt->pivot = pivot;
  rt->anchoredPosition = position;
  rt->sizeDelta = size;
  g->AddComponent<Image>();
  return g;
}

// The table fills this by position, so the order of the fields matters. For the bottom-left case,
// an offset of (20, 30) and a size of 100 x 50 on a screen 720 high give a top edge of 720 - 30 -
// 50 = 640.
struct LayoutCase {
  const char* what;
  int screenW, screenH;
  // The size is added to the span between the anchors. In the stretched case the anchors span
  // 1280, so -40 gives a width of 1240, which leaves 20 on each side.
  Vector2 anchorMin, anchorMax, pivot, position, size;
  Rect expected;  // screen pixels, top-left origin
};

// Empty because each case builds its own Engine in the test body, so no screen size carries over.
class LayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(LayoutTest, ScreenRectFollowsAnchorsPivotAndCanvasScale) {
  const LayoutCase& c = GetParam();
  Engine engine;
  // The expected pixels depend on this size, so it is set before anything is laid out.
  ScreenMetrics::Of(engine).SetSize(c.screenW, c.screenH);
  GameObject* canvas = engine.CreateGameObject("Canvas");
  canvas->AddComponent<Canvas>();
  GameObject* e = Element(engine, "E", &canvas->transform(), c.anchorMin, c.anchorMax, c.pivot, c.position, c.size);
  // Read without running a frame first, so the rectangle has to be right as soon as the fields are
  // set.
  Rect r = e->GetComponent<RectTransform>()->ScreenRect();
  // The expected values are rounded to three decimals, such as 122.474 for 100 units at scale
  // 1.22474, so an exact comparison would fail.
  EXPECT_NEAR(r.x, c.expected.x, 0.01f) << c.what;
  EXPECT_NEAR(r.y, c.expected.y, 0.01f) << c.what;
  EXPECT_NEAR(r.width, c.expected.width, 0.01f) << c.what;
  EXPECT_NEAR(r.height, c.expected.height, 0.01f) << c.what;
  // The centre of the element hits it; a point just outside each edge does not.
  EXPECT_EQ(UIHitTest(engine, r.center()), e->GetComponent<Image>()) << c.what;
  // Half a pixel to the left of the left edge. The canvas has no other element, so a miss gives
  // null.
  EXPECT_EQ(UIHitTest(engine, {r.x - 0.5f, r.center().y}), nullptr) << c.what;
  // With y pointing down, yMax is the bottom edge, and this point is half a pixel below it.
  EXPECT_EQ(UIHitTest(engine, {r.center().x, r.yMax() + 0.5f}), nullptr) << c.what;
}

// 1280 x 720 is the reference (scale 1); 2560 x 1440 doubles; 1920 x 720 and 1280 x 1080 blend
// width and height in log space: sqrt(1.5) = 1.2247.
INSTANTIATE_TEST_SUITE_P(Cases, LayoutTest,
                         ::testing::Values(LayoutCase{"centred box at reference",
                                                      1280,
                                                      720,
                                                      {0.5f, 0.5f},
                                                      {0.5f, 0.5f},
                                                      {0.5f, 0.5f},
                                                      {0, 0},
                                                      {200, 100},
                                                      {540, 310, 200, 100}},
                                           LayoutCase{"bottom-left corner, pivot at corner, offset up-right",
                                                      1280,
                                                      720,
                                                      {0, 0},
                                                      {0, 0},
                                                      {0, 0},
                                                      {20, 30},
                                                      {100, 50},
                                                      {20, 640, 100, 50}},
                                           LayoutCase{"top-right corner, pivot top-right, offset inwards",
                                                      1280,
                                                      720,
                                                      {1, 1},
                                                      {1, 1},
                                                      {1, 1},
                                                      {-10, -10},
                                                      {120, 60},
                                                      {1150, 10, 120, 60}},
                                           LayoutCase{"double-size screen doubles everything",
                                                      2560,
                                                      1440,
                                                      {0, 0},
                                                      {0, 0},
                                                      {0, 0},
                                                      {20, 30},
                                                      {100, 50},
                                                      {40, 1280, 200, 100}},
                                           LayoutCase{"stretched across the bottom with insets",
                                                      1280,
                                                      720,
                                                      {0, 0},
                                                      {1, 0},
                                                      {0.5f, 0},
                                                      {0, 10},
                                                      {-40, 80},
                                                      {20, 630, 1240, 80}},
                                           LayoutCase{"wide screen blends the scale",
                                                      1920,
                                                      720,
                                                      {0.5f, 0.5f},
                                                      {0.5f, 0.5f},
                                                      {0.5f, 0.5f},
                                                      {0, 0},
                                                      {100, 100},
                                                      {960 - 61.237f, 360 - 61.237f, 122.474f, 122.474f}},
                                           LayoutCase{"tall screen blends the scale",
                                                      1280,
                                                      1080,
                                                      {0.5f, 1},
                                                      {0.5f, 1},
                                                      {0.5f, 1},
                                                      {0, -20},
                                                      {100, 100},
                                                      {640 - 61.237f, 24.495f, 122.474f, 122.474f}}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(LayoutHierarchyTest, ChildrenLayOutInTheirParentAndInheritItsScale) {
  Engine engine;
  GameObject* canvas = engine.CreateGameObject("Canvas");
  canvas->AddComponent<Canvas>();
  GameObject* panel = Element(engine, "Panel", &canvas->transform(), {0, 0}, {0, 0}, {0, 0}, {100, 100}, {400, 200});
  // The panel's bottom edge stays at 720 - 100 = 620, and its height shrinks from 200 to 100,
  // which puts the top at 520.
  panel->transform().SetLocalScale({0.5f, 0.5f, 1});
  // Panel: 200 x 100 from (100, 520) in screen pixels (scaled around its bottom-left pivot).
  GameObject* child = Element(engine, "Child", &panel->transform(), {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {40, 20});
  Rect r = child->GetComponent<RectTransform>()->ScreenRect();
  // From the panel's right edge at 300, go back 5 for the offset of 10 and 20 for the width of 40,
  // both halved by the parent's scale: 275.
  EXPECT_NEAR(r.x, 100 + 200 - 5 - 20, 0.01f);
  // The child hangs from the panel's top right corner, so its offset of -10 moves it down by 5
  // pixels to 525.
  EXPECT_NEAR(r.y, 520 + 5, 0.01f);
  EXPECT_NEAR(r.width, 20, 0.01f);
  EXPECT_NEAR(r.height, 10, 0.01f);
}

// Three elements of the same size share the centre of the screen. Each step takes the current
// winner out in a different way, which uncovers the next one: Front, then Back, then Under, then
// nothing.
TEST(HitTestTest, TopMostByHierarchyThenCanvasOrderSkippingNonTargetsAndInactive) {
  Engine engine;
  GameObject* low = engine.CreateGameObject("Low");
  // The higher sortingOrder is in front, so Low wins with 5 against -1 although it was created
  // first.
  low->AddComponent<Canvas>()->sortingOrder = 5;
  GameObject* high = engine.CreateGameObject("High");
  high->AddComponent<Canvas>()->sortingOrder = -1;  // created later but sorted first
  Vector2 z{0, 0}, half{0.5f, 0.5f}, size{300, 300};
  // Back and Front have the same parent and rectangle, so only their order as siblings decides,
  // and the later one is on top.
  GameObject* back = Element(engine, "Back", &low->transform(), half, half, half, z, size);
  GameObject* front = Element(engine, "Front", &low->transform(), half, half, half, z, size);
  GameObject* under = Element(engine, "Under", &high->transform(), half, half, half, z, size);
  Vector2 centre{640, 360};

  EXPECT_EQ(UIHitTest(engine, centre), front->GetComponent<Image>());
  // Front stays active and enabled; the hit test just passes through it to Back.
  front->GetComponent<Image>()->raycastTarget = false;
  EXPECT_EQ(UIHitTest(engine, centre), back->GetComponent<Image>());
  // With both elements of Low out of the way, the hit falls through to the canvas behind.
  back->SetActive(false);
  EXPECT_EQ(UIHitTest(engine, centre), under->GetComponent<Image>());
  low->GetComponent<Canvas>()->SetEnabled(false);
  // Disables just the Image while its object stays active, which is enough to take the element out
  // of the hit test.
  under->GetComponent<Image>()->SetEnabled(false);
  EXPECT_EQ(UIHitTest(engine, centre), nullptr);
  // The object variant has to agree with the Image variant when nothing is hit.
  EXPECT_EQ(UIHitTestObject(engine, centre), nullptr);
}

TEST(HitTestTest, ElementsOutsideAnyCanvasAreNeverHit) {
  Engine engine;
  // The null parent leaves it with no canvas above. Anchors from 0 to 1 would fill a parent, so
  // the zero width below shows that the screen doesn't stand in for one.
  GameObject* loose = Element(engine, "Loose", nullptr, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  EXPECT_EQ(loose->GetComponent<RectTransform>()->ScreenRect().width, 0.0f);
  // This point would be inside the element if it were stretched over the screen.
  EXPECT_EQ(UIHitTest(engine, {10, 10}), nullptr);
}

}  // namespace
}  // namespace tw
