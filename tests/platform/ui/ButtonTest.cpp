// Button presses: persistent calls from scene data by name, listeners, refusal when not
// interactable, and clicks from pointer events.
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/log/Log.h"
#include "platform/runtime/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Image.h"

namespace tw {
namespace {

// Loads buttons and held controls from scene JSON and checks what a press makes them call. The
// Menu component adds a text to one shared list for each Play or Open, so a test can compare both
// which calls ran and in what order. MenuScene builds the scene around a given onClick array, the
// fixture loads it into its own Engine, and the tests press the control directly, through its
// reflected method or with EventSystem pointer events. The list is a function static that outlives
// a single test, so SetUp has to empty it first.
std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}

class Menu : public Component {
 public:
  void Play(int level) { Calls().push_back("Play(" + std::to_string(level) + ")"); }
  void Open() { Calls().push_back("Open"); }
  // Throws before recording anything, so a failed call shows up in the log but leaves no entry in
  // Calls().
  void Explode() { throw std::runtime_error("boom"); }
  static void Reflect(TypeBuilder<Menu>& t) {
    // The "method" strings in the scene data are matched against these names, so renaming one here
    // means changing the JSON of the tests too.
    t.Method("Play", &Menu::Play).Method("Open", &Menu::Open).Method("Explode", &Menu::Explode);
  }
};
TW_REGISTER_COMPONENT(Menu);

constexpr double kDt = 1.0 / 60.0;

// A full-screen canvas with a Menu object and a 200 x 80 button in the middle (screen 540..740 x 320..400).
Json MenuScene(const Json& onClick) {
  // Tests reach into this literal by position: child 0 is Menu, child 1 is Play, and component 2
  // of Play is the Button. The Label is anchored from 0 to 1 with no extra size, so it covers the
  // whole button and takes the pointer hit in front of it.
  Json scene = Json::parse(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Menu", "components": [{"type": "Menu"}]},
      {"name": "Play", "components": [
        {"type": "RectTransform", "fields": {"sizeDelta": [200, 80]}},
        {"type": "Image", "fields": {"color": "#3080FF"}},
        {"type": "Button"}],
       "children": [{"name": "Label", "components": [
         {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
         {"type": "Image"}]}]}
    ]}]})");
  // The Button entry has no "fields" of its own; indexing with a missing key creates it.
  scene["objects"][0]["children"][1]["components"][2]["fields"]["onClick"] = onClick;
  return scene;
}

class ButtonTest : public ::testing::Test {
 protected:
  void SetUp() override { Calls().clear(); }
  // Uses EXPECT because gtest's ASSERT macros can't be used in a function that returns a value. A
  // missing Play object comes back as null, so callers check the pointer before using it.
  Button* Load(const Json& onClick) {
    EXPECT_TRUE(engine.scenes().LoadSceneFromJson("Menu", MenuScene(onClick)));
    GameObject* play = engine.Find("Canvas/Play");
    return play ? play->GetComponent<Button>() : nullptr;
  }
  // gtest builds a new fixture object for each test, so scenes and kept objects don't carry over
  // from one test to the next.
  Engine engine;
};

TEST_F(ButtonTest, PressRunsPersistentCallsByNameThenListeners) {
  // The third call names no component, and Play is still found on the target object.
  Button* button = Load(Json::parse(R"([
      {"target": "Canvas/Menu", "component": "Menu", "method": "Play", "argument": 3},
      {"target": "Canvas/Menu", "component": "Menu", "method": "Open"},
      {"target": "Canvas/Menu", "method": "Play", "argument": 7}])"));
  ASSERT_NE(button, nullptr);
  ASSERT_EQ(button->onClick.size(), 3u);
  button->AddListener([] { Calls().push_back("listener"); });
  EXPECT_TRUE(button->Press());
  EXPECT_EQ(Calls(), (std::vector<std::string>{"Play(3)", "Open", "Play(7)", "listener"}));

  // The automation protocol's route: the registry's Press taking no arguments.
  const MethodInfo* press = button->type().FindMethod("Press", 0);
  // Checked before the call below, which goes through the pointer.
  ASSERT_NE(press, nullptr);
  Calls().clear();
  EXPECT_EQ(press->invoke(*button, {}), Json(true));
  // Three persistent calls and one listener make four, the same as for the direct press.
  EXPECT_EQ(Calls().size(), 4u);
}

TEST_F(ButtonTest, PressIsRefusedWhenNotInteractableDisabledOrInactive) {
  Button* button = Load(Json::parse(R"([{"target": "Canvas/Menu", "component": "Menu", "method": "Open"}])"));
  ASSERT_NE(button, nullptr);
  button->AddListener([] { Calls().push_back("listener"); });
  // Each reason for refusal is undone before the next one is set, so every false result has a
  // single cause.
  button->interactable = false;
  EXPECT_FALSE(button->Press());
  button->interactable = true;
  button->SetEnabled(false);
  EXPECT_FALSE(button->Press());
  button->SetEnabled(true);
  GameObject* canvas = engine.Find("Canvas");
  // Switches off the canvas above the button, not the button itself: an inactive ancestor is
  // enough to refuse the press.
  canvas->SetActive(false);
  EXPECT_FALSE(button->Press());
  // The list isn't cleared between the three attempts, so this one check covers them all.
  EXPECT_TRUE(Calls().empty());
  canvas->SetActive(true);
  EXPECT_TRUE(button->Press());
  EXPECT_EQ(Calls(), (std::vector<std::string>{"Open", "listener"}));
}

TEST_F(ButtonTest, BrokenCallsAreLoggedAndTheRestStillRun) {
  LogCapture log;
  // The first four calls fail in different ways: unknown component, unknown method, an argument
  // that is no int, and a method that throws. Only the fifth can leave an entry.
  Button* button = Load(Json::parse(R"([
      {"target": "Canvas/Menu", "component": "NoSuchType", "method": "Open"},
      {"target": "Canvas/Menu", "component": "Menu", "method": "Missing"},
      {"target": "Canvas/Menu", "component": "Menu", "method": "Play", "argument": "not a number"},
      {"target": "Canvas/Menu", "component": "Menu", "method": "Explode"},
      {"target": "Canvas/Menu", "component": "Menu", "method": "Open"}])"));
  ASSERT_NE(button, nullptr);
  // Added ahead of the working listener, so "second listener" appears only if the loop goes on
  // after an exception.
  button->AddListener([] { throw std::runtime_error("listener failed"); });
  button->AddListener([] { Calls().push_back("second listener"); });
  // The result says that the press was accepted, not that its calls succeeded.
  EXPECT_TRUE(button->Press());
  EXPECT_EQ(Calls(), (std::vector<std::string>{"Open", "second listener"}));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "NoSuchType"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Missing"));
  EXPECT_TRUE(log.Contains("boom"));
  EXPECT_TRUE(log.Contains("listener failed"));

  // A destroyed target reads as none and is reported, not dereferenced.
  engine.DestroyImmediate(engine.Find("Canvas/Menu"));
  Calls().clear();
  // Starts after the target is destroyed, so the warning found below belongs to this second press.
  LogCapture later;
  EXPECT_TRUE(button->Press());
  // All five calls aim at the destroyed object, so even Open no longer runs, and the listeners
  // still do.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"second listener"}));
  EXPECT_TRUE(later.Contains(LogLevel::Warning, "none or destroyed"));
}

TEST_F(ButtonTest, ACallWrittenWithoutATargetReachesTheServiceKeptFromAnEarlierScene) {
  // The service lives in the start-up scene and is kept; the next scene's button names only its type.
  ASSERT_TRUE(engine.scenes().LoadSceneFromJson(
      "Startup", Json::parse(R"({"objects": [{"name": "Services", "components": [{"type": "Menu"}]}]})")));
  // Has to come before the next load, because the Menu on this object is the one the targetless
  // call must find.
  engine.DontDestroyOnLoad(engine.Find("Services"));
  Json scene = MenuScene(Json::parse(R"([{"component": "Menu", "method": "Play", "argument": 5},
                                         {"component": "NoSuchService", "method": "Open"}])"));
  // MenuScene has already filled in onClick by now; it finds the button at child 1, and this erase
  // moves it to child 0.
  scene["objects"][0]["children"].erase(0);  // this scene has no Menu of its own
  ASSERT_TRUE(engine.scenes().LoadSceneFromJson("Menu", scene));
  Button* button = engine.Find("Canvas/Play")->GetComponent<Button>();
  LogCapture log;
  EXPECT_TRUE(button->Press());
  EXPECT_EQ(Calls(), (std::vector<std::string>{"Play(5)"}));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "no NoSuchService in the loaded scenes"));
}

TEST_F(ButtonTest, PointerClickNeedsDownAndUpOnTheSameButtonAndBubblesFromChildren) {
  Button* button = Load(Json::array());
  ASSERT_NE(button, nullptr);
  int clicks = 0;
  button->AddListener([&] { ++clicks; });
  EventSystem& events = EventSystem::Of(engine);
  // The first point is the middle of the button; the second lies outside its 540..740 x 320..400
  // area.
  Vector2 onButton{640, 360}, offButton{100, 100};

  events.PointerDown(onButton);  // lands on the Label child, handled by the Button above it
  EXPECT_TRUE(events.pointerOverUI());
  EXPECT_EQ(events.pressed(), button);
  // The tint is compared after a frame has run, here and in the later colour checks.
  engine.Frame(kDt);
  Image* look = button->GetComponent<Image>();
  EXPECT_EQ(look->tint(), button->pressedColor);
  events.PointerUp(onButton);
  EXPECT_EQ(clicks, 1);
  engine.Frame(kDt);
  EXPECT_EQ(look->tint(), button->normalColor);

  // Down on the button but up elsewhere: no click, so the count stays at 1.
  events.PointerDown(onButton);
  events.PointerMove(offButton);
  events.PointerUp(offButton);
  EXPECT_EQ(clicks, 1);

  // The reverse case, where the press starts off the button and only ends on it.
  events.PointerDown(offButton);
  EXPECT_FALSE(events.pointerOverUI());
  events.PointerUp(onButton);
  EXPECT_EQ(clicks, 1);

  button->interactable = false;
  events.PointerDown(onButton);
  events.PointerUp(onButton);
  EXPECT_EQ(clicks, 1);
  engine.Frame(kDt);
  EXPECT_EQ(look->tint(), button->disabledColor);
}

// A held control: the pedal in the middle of the screen, its press and release calls on Menu.
TEST_F(ButtonTest, HeldControlReportsPressAndReleaseAndLetsGoWhenHidden) {
  Json scene = MenuScene(Json::array());
  // Must be a reference, so that the assignment below replaces the Button entry inside the scene
  // and not in a copy.
  Json& pedal = scene["objects"][0]["children"][1]["components"][2];
  pedal = Json::parse(R"({"type": "EventTrigger", "fields": {
      "onPointerDown": [{"target": "Canvas/Menu", "component": "Menu", "method": "Play", "argument": 1}],
      "onPointerUp": [{"target": "Canvas/Menu", "component": "Menu", "method": "Play", "argument": 0}]}})");
  ASSERT_TRUE(engine.scenes().LoadSceneFromJson("Menu", scene));
  auto* trigger = engine.Find("Canvas/Play")->GetComponent<EventTrigger>();
  ASSERT_NE(trigger, nullptr);
  EventSystem& events = EventSystem::Of(engine);

  // Down on the label bubbles up to the pedal; up anywhere ends the hold.
  events.PointerDown({640, 360});
  EXPECT_TRUE(trigger->held());
  EXPECT_EQ(Calls(), (std::vector<std::string>{"Play(1)"}));
  // Far outside the control, yet it still ends the hold, whereas a Button gives no click when the
  // pointer comes up elsewhere.
  events.PointerUp({10, 10});
  EXPECT_FALSE(trigger->held());
  EXPECT_EQ(Calls(), (std::vector<std::string>{"Play(1)", "Play(0)"}));
  EXPECT_FALSE(trigger->Release()) << "nothing held";

  // Hidden while held: released then, so what it drives does not stay on.
  Calls().clear();
  EXPECT_TRUE(trigger->Press());
  // Returns true again, but the list checked below holds a single Play(1), so the down calls don't
  // repeat during a hold.
  EXPECT_TRUE(trigger->Press()) << "a second finger changes nothing";
  GameObject* canvas = engine.Find("Canvas");
  // Nothing calls Release here: deactivating the canvas is what adds Play(0).
  canvas->SetActive(false);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"Play(1)", "Play(0)"}));
  EXPECT_FALSE(trigger->Press()) << "an inactive control takes no press";
  canvas->SetActive(true);
  trigger->interactable = false;
  EXPECT_FALSE(trigger->Press());
}

// Two thumbs: a pedal and a helm button held by different fingers at once; each finger's release
// lets go of its own control only, and a finger beyond the known ones is ignored.
TEST_F(ButtonTest, FingersHoldTheirOwnControls) {
  Json scene = MenuScene(Json::array());
  Json& pedal = scene["objects"][0]["children"][1]["components"][2];
  // Assigned before the push_back below, which may reallocate the children array and leave this
  // reference dangling.
  pedal = Json::parse(R"({"type": "EventTrigger", "fields": {
      "onPointerDown": [{"target": "Canvas/Menu", "component": "Menu", "method": "Play", "argument": 1}],
      "onPointerUp": [{"target": "Canvas/Menu", "component": "Menu", "method": "Play", "argument": 0}]}})");
  // Placed 400 left of the centre at x 640, so it spans x 180..300 and stays clear of the pedal at
  // 540..740. Its arguments 2 and 3 differ from the pedal's 1 and 0, so each entry in the list
  // shows which control made it.
  scene["objects"][0]["children"].push_back(Json::parse(R"({"name": "Helm", "components": [
      {"type": "RectTransform", "fields": {"anchoredPosition": [-400, 0], "sizeDelta": [120, 80]}},
      {"type": "Image"},
      {"type": "EventTrigger", "fields": {
        "onPointerDown": [{"target": "Canvas/Menu", "component": "Menu", "method": "Play", "argument": 2}],
        "onPointerUp": [{"target": "Canvas/Menu", "component": "Menu", "method": "Play", "argument": 3}]}}]})"));
  ASSERT_TRUE(engine.scenes().LoadSceneFromJson("Menu", scene));
  auto* throttle = engine.Find("Canvas/Play")->GetComponent<EventTrigger>();
  auto* helm = engine.Find("Canvas/Helm")->GetComponent<EventTrigger>();
  EventSystem& events = EventSystem::Of(engine);

  events.PointerDown({640, 360}, 1);
  events.PointerDown({240, 360}, 2);
  EXPECT_TRUE(throttle->held());
  EXPECT_TRUE(helm->held());
  EXPECT_EQ(events.pressed(1), throttle);
  EXPECT_EQ(events.pressed(2), helm);
  EXPECT_EQ(events.pressed(0), nullptr) << "the mouse holds nothing";
  // This state is shared by the fingers: it stays true after finger 1 lifts and turns false only
  // once finger 2 has lifted as well.
  EXPECT_TRUE(engine.input().pointerDown());

  events.PointerUp({640, 360}, 1);
  EXPECT_FALSE(throttle->held());
  EXPECT_TRUE(helm->held()) << "the other finger still holds the helm";
  EXPECT_TRUE(engine.input().pointerDown());
  events.PointerUp({240, 360}, 2);
  EXPECT_FALSE(helm->held());
  EXPECT_FALSE(engine.input().pointerDown());
  EXPECT_EQ(Calls(), (std::vector<std::string>{"Play(1)", "Play(2)", "Play(0)", "Play(3)"}));

  // kPointers is itself out of range. The point is over the released pedal, so held() would turn
  // true if the press were taken.
  events.PointerDown({640, 360}, EventSystem::kPointers);
  EXPECT_FALSE(throttle->held());
}

}  // namespace
}  // namespace tw
