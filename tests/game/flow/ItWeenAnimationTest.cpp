// The title menu's motions (ItWeenAnimation): the name dialog on a first run, the greeting and the
// menu sliding in on later runs, and the order in which hiding sends the buttons off.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/flow/GettingUserName.h"
#include "game/flow/ItWeenAnimation.h"
#include "platform/animation/Ease.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/RunFor.h"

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

}  // namespace
}  // namespace tw
