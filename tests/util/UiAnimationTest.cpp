/*
 * Checks UI effects by their visible result: vertex colours, a ring's fill amount, and typed text
 * with the controls it unlocks. The gradient is tested twice, first on hand-made vertices and then
 * on what the painter puts in its draw list. The ring and the intro text are built from scene
 * JSON, so loading, enabling and starting run as part of the test. Time moves in steps of 1/100 s,
 * and the intro tests stop just before and just after the typing delay to pin down when it ends.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/log/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScreenMetrics.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIPainter.h"
#include "tests/support/RunFor.h"
#include "util/AutoType.h"
#include "util/CircularProgressBar.h"
#include "util/TextGradient.h"
#include "util/UiTween.h"

namespace tw {
namespace {

constexpr double kDt = 1.0 / 100.0;

void Advance(Engine& engine, double seconds) { test::RunFor(engine, seconds, kDt); }

// A quad 100 px tall and wide (screen pixels, y down) with a vertex halfway up the left edge.
std::vector<UIVertex> Mesh() {
  std::vector<UIVertex> v(5);
  v[0].position = {0, 0};      // top left
  v[1].position = {100, 0};    // top right
  v[2].position = {0, 100};    // bottom left
  v[3].position = {100, 100};  // bottom right
  v[4].position = {0, 50};     // middle left
  return v;
}

TEST(TextGradientTest, ColoursByPositionWithOffsetAndDirection) {
  Engine engine;
  GameObject* object = engine.CreateGameObject("Label");
  auto* gradient = object->AddComponent<TextGradient>();
  // 0.5 * 255 = 127.5, cut to 127, gives about 0.498. The 1e-6 tolerance below is tight enough to
  // tell this from a plain 0.5.
  const float half = 127.0f / 255.0f;  // white * 0.5, truncated to 8 bits
  struct Case {
    TextGradient::Type type;
    float offset;
    float expected[5];  // grey level of each vertex of Mesh()
  };
  // The vertical rows fit a weight of 1 at the top and 0 at the bottom, less the offset and held
  // at 0 or above: with offset 0.5 the top gives 0.5, the middle 0 and the bottom -0.5, so 0. The
  // horizontal row runs from 0 at the left to 1 at the right, so the middle-left vertex gets 0.
  for (const Case& c : {Case{TextGradient::Type::Vertical, 0.0f, {1, 1, 0, 0, half}},
                        Case{TextGradient::Type::Vertical, 0.5f, {half, half, 0, 0, 0}},
                        Case{TextGradient::Type::Horizontal, 0.0f, {0, 1, 0, 1, 0}}}) {
    SCOPED_TRACE(c.offset);
    gradient->GradientType = c.type;
    gradient->Offset = c.offset;
    std::vector<UIVertex> mesh = Mesh();
    gradient->ModifyMesh(mesh);
    for (size_t i = 0; i < mesh.size(); ++i) {
      EXPECT_NEAR(mesh[i].color.r, c.expected[i], 1e-6f) << "vertex " << i;
      EXPECT_FLOAT_EQ(mesh[i].color.a, 1.0f);
    }
  }
}

TEST(TextGradientTest, FlatMeshTakesStartColorAndInactiveEffectLeavesTheMesh) {
  Engine engine;
  GameObject* object = engine.CreateGameObject("Label");
  auto* gradient = object->AddComponent<TextGradient>();
  gradient->StartColor = Color(1.0f, 0.0f, 0.0f, 1.0f);
  std::vector<UIVertex> flat(3);
  // The x values differ but every y is 40, so the mesh has no height to spread a vertical gradient
  // over.
  for (size_t i = 0; i < flat.size(); ++i) flat[i].position = {static_cast<float>(i) * 10.0f, 40.0f};
  gradient->ModifyMesh(flat);
  for (const UIVertex& v : flat) {
    EXPECT_FLOAT_EQ(v.color.r, 1.0f);
    EXPECT_FLOAT_EQ(v.color.g, 0.0f);
  }

  gradient->SetEnabled(false);
  std::vector<UIVertex> mesh = Mesh();
  // Colours that differ from the red start colour, so a disabled effect that still wrote to the
  // mesh would show.
  for (UIVertex& v : mesh) v.color = Color(0.2f, 0.4f, 0.6f, 1.0f);
  gradient->ModifyMesh(mesh);
  EXPECT_FLOAT_EQ(mesh[0].color.g, 0.4f);
}

// A label painted as the frame paints it: the gradient colours the vertices the painter hands to
// the renderer, the label beside it keeps its own colour.
TEST(TextGradientTest, ColoursWhatThePainterDraws) {
  Engine engine;
  ScreenMetrics::Of(engine).SetSize(1280, 720);
  GameObject* canvas = engine.CreateGameObject("Canvas");
  canvas->AddComponent<Canvas>();
  auto label = [&](const std::string& name, Vector2 position) {
    GameObject* g = engine.CreateGameObject(name);
    g->transform().SetParent(&canvas->transform(), false);
    auto* rect = g->AddComponent<RectTransform>();
    rect->anchoredPosition = position;
    rect->sizeDelta = {700, 120};
    auto* text = g->AddComponent<Text>();
    text->text = "GRADIENT";
    text->fontSize = 80;
    text->color = Color(0.2f, 0.4f, 0.6f, 1.0f);
    return g;
  };
  GameObject* graded = label("Graded", {0, 100});
  auto* gradient = graded->AddComponent<TextGradient>();
  gradient->StartColor = Color(1.0f, 0.0f, 0.0f, 1.0f);
  gradient->EndColor = Color(0.0f, 0.0f, 1.0f, 1.0f);
  GameObject* plain = label("Plain", {0, -100});
  engine.Frame(kDt);

  UIDrawList list;
  UIPainter::Paint(engine, 1280, 720, list);
  // The labels lie 200 px apart: every vertex is nearer the centre of the one it belongs to.
  const float gradedY = graded->GetComponent<RectTransform>()->ScreenRect().center().y;
  // Centres are read from the laid-out rectangles, so the split below does not depend on how
  // anchored positions map to screen y.
  const float plainY = plain->GetComponent<RectTransform>()->ScreenRect().center().y;
  float top = 1e9f, bottom = -1e9f;
  Color topColor, bottomColor;
  size_t gradedVertices = 0, plainVertices = 0;
  for (const UIVertex& v : list.vertices()) {
    // The draw list is flat and does not say which label a vertex came from, so each goes to the
    // label with the nearer centre.
    if (std::fabs(v.position.y - plainY) < std::fabs(v.position.y - gradedY)) {
      ++plainVertices;
      EXPECT_FLOAT_EQ(v.color.g, 0.4f);
      continue;
    }
    ++gradedVertices;
    // Screen y grows downward, so the smallest y is the top. The comma keeps both assignments
    // under the one condition.
    if (v.position.y < top) top = v.position.y, topColor = v.color;
    if (v.position.y > bottom) bottom = v.position.y, bottomColor = v.color;
  }
  // Without these counts an empty draw list would skip the colour checks in the loop and leave the
  // extremes unset.
  ASSERT_GT(gradedVertices, 8u);
  ASSERT_GT(plainVertices, 8u);
  EXPECT_FLOAT_EQ(topColor.r, 1.0f);  // StartColor at the top
  EXPECT_FLOAT_EQ(topColor.b, 0.0f);
  EXPECT_FLOAT_EQ(bottomColor.r, 0.0f);  // EndColor at the bottom
  EXPECT_FLOAT_EQ(bottomColor.b, 1.0f);

  gradient->SetEnabled(false);
  // The same list is painted into again. Graded vertices left over from the first paint have green
  // 0 and would fail the check.
  UIPainter::Paint(engine, 1280, 720, list);
  for (const UIVertex& v : list.vertices()) EXPECT_FLOAT_EQ(v.color.g, 0.4f);
}

TEST(CircularProgressBarTest, FillsOverItsTimeStaysFullAndRestartsWhenEnabledAgain) {
  Engine engine;
  // The saved fill of 0.7 is there to be overwritten: reading 0 straight after loading, before a
  // frame has run, shows that enabling resets it.
  engine.scenes().LoadSceneFromJson(
      "S", Json{{"objects",
                 Json::array({Json{
                     {"name", "Ring"},
                     {"components", Json::array({Json{{"type", "Image"}, {"fields", {{"fillAmount", 0.7}}}},
                                                 Json{{"type", "CircularProgressBar"},
                                                      {"fields", {{"circularSilder", "Ring"}, {"time", 3.0}}}}})}}})}});
  auto* ring = engine.Find("Ring")->GetComponent<Image>();
  EXPECT_FLOAT_EQ(ring->fillAmount, 0.0f);
  Advance(engine, 1.0);
  // Each frame adds 0.01 / 3, so 100 frames give about a third; the tolerance covers the rounding
  // of the repeated sums.
  EXPECT_NEAR(ring->fillAmount, 1.0f / 3.0f, 1e-3f);
  Advance(engine, 2.0);
  EXPECT_NEAR(ring->fillAmount, 1.0f, 1e-3f);
  Advance(engine, 1.0);
  // Exact this time, because the clamp holds the sum at 1 however many steps follow.
  EXPECT_FLOAT_EQ(ring->fillAmount, 1.0f);

  auto* bar = engine.Find("Ring")->GetComponent<CircularProgressBar>();
  // Switching off and on runs OnEnable again, which empties the ring without waiting for a frame.
  bar->SetEnabled(false);
  bar->SetEnabled(true);
  EXPECT_FLOAT_EQ(ring->fillAmount, 0.0f);
}

// The intro text under a panel, and the gameplay controls it switches on (switched off in the scene).
Json IntroScene(const std::string& text, bool withHelp) {
  // Each control starts in the state the intro must undo: Up and Down inactive, images and buttons
  // disabled, the minimap scaled to zero.
  Json controls = Json::array(
      {Json{{"name", "Up"}, {"active", false}}, Json{{"name", "Down"}, {"active", false}},
       Json{{"name", "Joystick"}, {"components", Json::array({Json{{"type", "Image"}, {"enabled", false}}})}},
       Json{{"name", "MobileJoystick"}, {"components", Json::array({Json{{"type", "Image"}, {"enabled", false}}})}},
       Json{{"name", "MiniMapCircle"}, {"scale", Json::array({0, 0, 0})}},
       Json{{"name", "Pause"}, {"components", Json::array({Json{{"type", "Button"}, {"enabled", false}}})}}});
  if (withHelp)
    controls.push_back(
        Json{{"name", "Help"}, {"components", Json::array({Json{{"type", "Button"}, {"enabled", false}}})}});
  // The text sits on a child because AutoType moves its parent; the panel starts at y 300 so that
  // the drop to -70 can be seen.
  Json intro = {
      {"name", "IntroPanel"},
      {"position", Json::array({0, 300, 0})},
      {"children", Json::array({Json{{"name", "Intro"},
                                     {"components", Json::array({Json{{"type", "Text"}, {"fields", {{"text", text}}}},
                                                                 Json{{"type", "AutoType"}}})}}})}};
  controls.push_back(intro);
  return Json{{"objects", controls}};
}

bool ControlsOn(Engine& engine) {
  // Find serves as the active test for Up and Down, as it passes over switched-off objects. The
  // other controls are used without a null check, so the scene must contain them. Help is left out
  // because one scene omits it.
  GameObject* joystick = engine.Find("Joystick");
  GameObject* pause = engine.Find("Pause");
  return engine.Find("Up") && engine.Find("Down") && joystick->GetComponent<Image>()->enabled() &&
         engine.Find("MobileJoystick")->GetComponent<Image>()->enabled() &&
         engine.Find("MiniMapCircle")->transform().localScale() == Vector3(1, 1, 1) &&
         pause->GetComponent<Button>()->enabled();
}

TEST(AutoTypeTest, TypesAfterTheDelayTwoFramesALetterThenSwitchesTheControlsOn) {
  Engine engine;
  engine.scenes().LoadSceneFromJson("GamePlay", IntroScene("Go é", true));
  Text* text = engine.Find("Intro")->GetComponent<Text>();
  engine.Frame(kDt);  // the text is taken over (and cleared) at the first start
  EXPECT_EQ(text->text, "");
  // With the frame already run this makes 2.49 s, one step short of the 2.5 s delay.
  Advance(engine, 2.49 - kDt);
  EXPECT_EQ(text->text, "");
  std::vector<std::string> seen;
  // Four letters at two frames each take eight frames; twelve leaves room for the delay to end and
  // still stops the loop if the controls never come on.
  for (int i = 0; i < 12 && !ControlsOn(engine); ++i) {
    engine.Frame(kDt);
    // A letter stays for two frames, so only changes are recorded.
    if (!text->text.empty() && (seen.empty() || seen.back() != text->text)) seen.push_back(text->text);
  }
  // Whole letters, the two-byte é included, never half of one.
  EXPECT_EQ(seen, (std::vector<std::string>{"G", "Go", "Go ", "Go é"}));
  EXPECT_TRUE(ControlsOn(engine));
  EXPECT_TRUE(engine.Find("Help")->GetComponent<Button>()->enabled());
  // The drop lasts 4 s from the start and over 2.49 s have passed, so two more seconds finish it.
  Advance(engine, 2.0);
  EXPECT_EQ(engine.Find("IntroPanel")->transform().localPosition(), Vector3(0, -70, 0));
}

TEST(AutoTypeTest, EmptyTextSwitchesOnAtOnceAndAMissingControlIsLoggedNotFatal) {
  Engine engine;
  LogCapture log;
  engine.scenes().LoadSceneFromJson("GamePlay", IntroScene("", false));
  // An empty message skips the typing loop, so the controls come on as soon as the 2.5 s delay
  // ends: still off at 2.45 s, on by 2.55 s.
  Advance(engine, 2.45);
  EXPECT_FALSE(ControlsOn(engine));
  Advance(engine, 0.1);
  EXPECT_TRUE(ControlsOn(engine));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "\"Help\" not found"));
}

}  // namespace
}  // namespace tw
