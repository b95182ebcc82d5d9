#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/flow/GettingUserName.h"
#include "game/flow/ItWeenAnimation.h"
#include "platform/animation/Ease.h"
#include "platform/log/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/support/RunFor.h"
#include "util/AutoType.h"
#include "util/CircularProgressBar.h"
#include "util/TextGradient.h"
#include "util/UiTween.h"

namespace tw {
namespace {

constexpr double kDt = 1.0 / 100.0;

void Advance(Engine& engine, double seconds) { test::RunFor(engine, seconds, kDt); }

Json UiObject(const std::string& name, bool active = true) {
  return Json{{"name", name}, {"active", active}, {"components", Json::array({Json{{"type", "RectTransform"}}})}};
}

// The title menu: every animated object starts at its off position (x 0), its on position is
// (100 * k, 0) with k fixed per object, so positions tell which motions have run.
class MenuAnimationTest : public ::testing::Test {
 protected:
  static constexpr const char* kObjects[] = {"Playbtn",         "Settingbtn",       "RateUsbtn",        "Moreappsbtn",
                                             "SettingDialouge", "Dialaogeusername", "Dialaogemainmenue"};
  static Vector3 OnPos(int k) { return Vector3(100.0f * static_cast<float>(k + 1), 0.0f, 0.0f); }

  void Load(bool nameEntered) {
    if (nameEntered) engine.prefs().SetInt("NameEnter", 1);
    Json fields = Json::object();
    Json objects = Json::array();
    for (int k = 0; k < 7; ++k) {
      std::string name = kObjects[k];
      fields[name] = name;
      Vector3 on = OnPos(k);
      fields[name + "OnPos"] = Json::array({on.x, on.y, on.z});
      fields[name + "OffPos"] = Json::array({0, 0, 0});
      objects.push_back(UiObject(name));
    }
    Json prompt = {{"type", "GettingUserName"},
                   {"fields", {{"Dialaogemainmenue", "Dialaogemainmenue"}, {"panalusername", "Greeting"}}}};
    objects.push_back(
        Json{{"name", "Animator"},
             {"components", Json::array({Json{{"type", "ItWeenAnimation"}, {"fields", fields}}, prompt})}});
    objects.push_back(UiObject("Greeting", false));
    engine.scenes().LoadSceneFromJson("MainMenu", Json{{"objects", objects}});
    engine.Frame(kDt);
    anim = engine.FindObjectOfType<ItWeenAnimation>();
    ASSERT_NE(anim, nullptr);
  }
  float X(const char* name) { return engine.Find(name)->GetComponent<RectTransform>()->anchoredPosition.x; }
  float On(const char* name) {
    for (int k = 0; k < 7; ++k) {
      if (std::string(kObjects[k]) == name) return OnPos(k).x;
    }
    return -1.0f;
  }

  Engine engine;
  ItWeenAnimation* anim = nullptr;
};

TEST_F(MenuAnimationTest, FirstRunBouncesTheNameDialogInAndRemembersItAtOnce) {
  Load(false);
  EXPECT_EQ(engine.prefs().GetInt("NameEnter"), 1);
  Advance(engine, 0.5 - kDt);  // the first motion step ran in the loading frame
  EXPECT_NEAR(X("Dialaogeusername"), Ease::EaseOutBounce(0.0f, On("Dialaogeusername"), 0.5f), 1.0f);
  Advance(engine, 0.6);
  EXPECT_FLOAT_EQ(X("Dialaogeusername"), On("Dialaogeusername"));
  EXPECT_FLOAT_EQ(X("Dialaogemainmenue"), 0.0f);
  EXPECT_FLOAT_EQ(X("Playbtn"), 0.0f);
  EXPECT_FALSE(engine.Find("Greeting"));
}

TEST_F(MenuAnimationTest, LaterRunGreetsSlidesTheMenuInLinearlyAndDropsTheButtonsInTurn) {
  Load(true);
  EXPECT_TRUE(engine.Find("Greeting"));
  EXPECT_FLOAT_EQ(X("Dialaogeusername"), 0.0f);
  Advance(engine, 0.5 - kDt);
  EXPECT_NEAR(X("Dialaogemainmenue"), 0.5f * On("Dialaogemainmenue"), 1.0f);

  // Each button starts 0.5 s after the one before: at each check the next one has not moved yet.
  struct Check {
    double at;
    const char* movedLast;
    const char* notYet;
  };
  double now = 0.5;
  for (Check c : {Check{0.3, "Moreappsbtn", "RateUsbtn"}, Check{0.8, "RateUsbtn", "Settingbtn"},
                  Check{1.3, "Settingbtn", "Playbtn"}, Check{1.8, "Playbtn", nullptr}}) {
    Advance(engine, c.at - now);
    now = c.at;
    SCOPED_TRACE(c.at);
    EXPECT_GT(X(c.movedLast), 0.0f);
    if (c.notYet) {
      EXPECT_FLOAT_EQ(X(c.notYet), 0.0f);
    }
  }
  Advance(engine, 1.5);
  for (const char* name : {"Moreappsbtn", "RateUsbtn", "Settingbtn", "Playbtn", "Dialaogemainmenue"}) {
    EXPECT_NEAR(X(name), On(name), 0.01f) << name;
  }
}

TEST_F(MenuAnimationTest, HidingTheMenuSendsPlayOffFirstAndRateUsLast) {
  Load(true);
  Advance(engine, 3.0);
  anim->HiddinngMainmenueDialouge();
  struct Check {
    double at;
    std::vector<const char*> off;
    std::vector<const char*> stillOut;
  };
  double now = 0.0;
  for (const Check& c : {Check{1.05, {"Playbtn", "Dialaogemainmenue"}, {"Settingbtn", "Moreappsbtn", "RateUsbtn"}},
                         Check{2.05, {"Settingbtn", "Moreappsbtn"}, {"RateUsbtn"}}, Check{3.05, {"RateUsbtn"}, {}}}) {
    Advance(engine, c.at - now);
    now = c.at;
    SCOPED_TRACE(c.at);
    for (const char* name : c.off) EXPECT_FLOAT_EQ(X(name), 0.0f) << name;
    for (const char* name : c.stillOut) EXPECT_GT(std::abs(X(name)), 0.5f) << name;
  }
}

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
  const float half = 127.0f / 255.0f;  // white * 0.5, truncated to 8 bits
  struct Case {
    TextGradient::Type type;
    float offset;
    float expected[5];  // grey level of each vertex of Mesh()
  };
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
  for (size_t i = 0; i < flat.size(); ++i) flat[i].position = {static_cast<float>(i) * 10.0f, 40.0f};
  gradient->ModifyMesh(flat);
  for (const UIVertex& v : flat) {
    EXPECT_FLOAT_EQ(v.color.r, 1.0f);
    EXPECT_FLOAT_EQ(v.color.g, 0.0f);
  }

  gradient->SetEnabled(false);
  std::vector<UIVertex> mesh = Mesh();
  for (UIVertex& v : mesh) v.color = Color(0.2f, 0.4f, 0.6f, 1.0f);
  gradient->ModifyMesh(mesh);
  EXPECT_FLOAT_EQ(mesh[0].color.g, 0.4f);
}

TEST(CircularProgressBarTest, FillsOverItsTimeStaysFullAndRestartsWhenEnabledAgain) {
  Engine engine;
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
  EXPECT_NEAR(ring->fillAmount, 1.0f / 3.0f, 1e-3f);
  Advance(engine, 2.0);
  EXPECT_NEAR(ring->fillAmount, 1.0f, 1e-3f);
  Advance(engine, 1.0);
  EXPECT_FLOAT_EQ(ring->fillAmount, 1.0f);

  auto* bar = engine.Find("Ring")->GetComponent<CircularProgressBar>();
  bar->SetEnabled(false);
  bar->SetEnabled(true);
  EXPECT_FLOAT_EQ(ring->fillAmount, 0.0f);
}

// The intro text under a panel, and the gameplay controls it switches on (switched off in the scene).
Json IntroScene(const std::string& text, bool withHelp) {
  Json controls = Json::array(
      {Json{{"name", "Up"}, {"active", false}}, Json{{"name", "Down"}, {"active", false}},
       Json{{"name", "Joystick"}, {"components", Json::array({Json{{"type", "Image"}, {"enabled", false}}})}},
       Json{{"name", "MobileJoystick"}, {"components", Json::array({Json{{"type", "Image"}, {"enabled", false}}})}},
       Json{{"name", "MiniMapCircle"}, {"scale", Json::array({0, 0, 0})}},
       Json{{"name", "Pause"}, {"components", Json::array({Json{{"type", "Button"}, {"enabled", false}}})}}});
  if (withHelp)
    controls.push_back(
        Json{{"name", "Help"}, {"components", Json::array({Json{{"type", "Button"}, {"enabled", false}}})}});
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
  Advance(engine, 2.49 - kDt);
  EXPECT_EQ(text->text, "");
  std::vector<std::string> seen;
  for (int i = 0; i < 12 && !ControlsOn(engine); ++i) {
    engine.Frame(kDt);
    if (!text->text.empty() && (seen.empty() || seen.back() != text->text)) seen.push_back(text->text);
  }
  // Whole letters, the two-byte é included, never half of one.
  EXPECT_EQ(seen, (std::vector<std::string>{"G", "Go", "Go ", "Go é"}));
  EXPECT_TRUE(ControlsOn(engine));
  EXPECT_TRUE(engine.Find("Help")->GetComponent<Button>()->enabled());
  Advance(engine, 2.0);
  EXPECT_EQ(engine.Find("IntroPanel")->transform().localPosition(), Vector3(0, -70, 0));
}

TEST(AutoTypeTest, EmptyTextSwitchesOnAtOnceAndAMissingControlIsLoggedNotFatal) {
  Engine engine;
  LogCapture log;
  engine.scenes().LoadSceneFromJson("GamePlay", IntroScene("", false));
  Advance(engine, 2.45);
  EXPECT_FALSE(ControlsOn(engine));
  Advance(engine, 0.1);
  EXPECT_TRUE(ControlsOn(engine));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "\"Help\" not found"));
}

}  // namespace
}  // namespace tw
