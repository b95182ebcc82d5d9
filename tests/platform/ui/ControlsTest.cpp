// Sliders, toggles, input fields and the joystick driven through the EventSystem as a mouse or finger would.
#include <gtest/gtest.h>

#include "platform/runtime/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UIDrawList.h"

namespace tw {
namespace {

class ControlsTest : public ::testing::Test {
 protected:
  // A control centred on the reference screen, `size` reference pixels.
  template <class T>
  T* Control(const std::string& name, Vector2 size) {
    if (!canvas_) {
      canvas_ = engine.CreateGameObject("Canvas");
      canvas_->AddComponent<Canvas>();
    }
    GameObject* g = engine.CreateGameObject(name);
    g->transform().SetParent(&canvas_->transform(), false);
    g->AddComponent<RectTransform>()->sizeDelta = size;
    return g->AddComponent<T>();
  }
  Engine engine;
  EventSystem& events = EventSystem::Of(engine);
  GameObject* canvas_ = nullptr;
};

TEST_F(ControlsTest, SliderFollowsTheDragClampedAndRoundedAndReportsChangesOnly) {
  auto* slider = Control<Slider>("Volume", {400, 40});  // screen x 440..840
  slider->minValue = 0;
  slider->maxValue = 10;
  slider->wholeNumbers = true;
  std::vector<float> seen;
  slider->AddListener([&](float v) { seen.push_back(v); });

  events.PointerDown({530, 360});  // 2.25 along: rounds to 2
  EXPECT_FLOAT_EQ(slider->value, 2.0f);
  events.PointerMove({535, 360});   // still 2 after rounding: no report
  events.PointerMove({2000, 360});  // past the end: clamped
  EXPECT_FLOAT_EQ(slider->value, 10.0f);
  EXPECT_FLOAT_EQ(slider->normalizedValue(), 1.0f);
  events.PointerUp({2000, 360});
  events.PointerMove({440, 360});  // released: no longer dragging
  EXPECT_EQ(seen, (std::vector<float>{2.0f, 10.0f}));

  slider->interactable = false;
  events.PointerDown({440, 360});
  EXPECT_FLOAT_EQ(slider->value, 10.0f);
}

TEST_F(ControlsTest, SliderMovesItsFillAndHandleParts) {
  auto* slider = Control<Slider>("Progress", {400, 40});
  GameObject* fill = engine.CreateGameObject("Fill");
  fill->transform().SetParent(&slider->transform(), false);
  slider->fillRect = fill->AddComponent<RectTransform>();
  slider->SetValue(0.25f);
  engine.Frame(1.0 / 60);
  EXPECT_FLOAT_EQ(slider->fillRect->anchorMax.x, 0.25f);
  EXPECT_FLOAT_EQ(slider->fillRect->anchorMin.x, 0.0f);
}

// The drawn fill of a slider with no fill part: from the minimum, or from zero on a range across it.
TEST_F(ControlsTest, BuiltInFillStartsAtZeroOnARangeAcrossIt) {
  auto* lever = Control<Slider>("Lever", {400, 40});  // screen x 440..840
  struct Case {
    float min, max, value;
    float fillFrom, fillTo;  // screen x of the fill quad; equal for none
  };
  for (const Case& c : {Case{-1, 1, 0, 0, 0}, Case{-1, 1, 0.5f, 640, 740}, Case{-1, 1, -1, 440, 640},
                        Case{0, 1, 0.25f, 440, 540}, Case{0, 1, 0, 0, 0}}) {
    SCOPED_TRACE(testing::Message() << c.min << ".." << c.max << " at " << c.value);
    lever->minValue = c.min;
    lever->maxValue = c.max;
    lever->SetValueWithoutNotify(c.value);
    UIDrawList list;
    lever->DrawBuiltIn(list, lever->GetComponent<RectTransform>()->ScreenRect());
    // Track, then fill (when there is one), then the knob: four vertices each.
    const auto& v = list.vertices();
    ASSERT_EQ(v.size(), c.fillFrom == c.fillTo ? 8u : 12u);
    if (c.fillFrom == c.fillTo) continue;
    EXPECT_NEAR(v[4].position.x, c.fillFrom, 0.5f);
    EXPECT_NEAR(v[5].position.x, c.fillTo, 0.5f);
  }
}

TEST_F(ControlsTest, ToggleFlipsOnClickAndShowsItsCheckOnlyWhileOn) {
  auto* toggle = Control<Toggle>("Sound", {60, 60});
  toggle->gameObject().AddComponent<Image>();
  GameObject* check = engine.CreateGameObject("Check");
  check->transform().SetParent(&toggle->transform(), false);
  toggle->graphic = check;
  std::vector<bool> seen;
  toggle->AddListener([&](bool on) { seen.push_back(on); });
  events.PointerDown({640, 360});
  events.PointerUp({640, 360});
  engine.Frame(1.0 / 60);
  EXPECT_TRUE(toggle->isOn);
  EXPECT_TRUE(check->activeSelf());
  events.PointerDown({640, 360});
  events.PointerUp({640, 360});
  engine.Frame(1.0 / 60);
  EXPECT_FALSE(check->activeSelf());
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

TEST_F(ControlsTest, InputFieldEditsWithinItsLimitAndEndsOnSubmitOrClickElsewhere) {
  auto* field = Control<InputField>("Name", {300, 50});
  field->characterLimit = 5;
  std::vector<std::string> ended;
  field->AddEndEditListener([&](const std::string& t) { ended.push_back(t); });

  events.TextInput("ignored");  // nothing focused yet
  events.PointerDown({640, 360});
  events.PointerUp({640, 360});
  ASSERT_TRUE(field->isFocused());
  events.TextInput("h\xC3\xA9llo world");  // "héllo world": cut at five code points
  EXPECT_EQ(field->text, "h\xC3\xA9llo");
  events.MoveCaret(-3);
  events.Backspace();  // removes the two-byte é
  EXPECT_EQ(field->text, "hllo");
  EXPECT_EQ(field->caretPosition(), 1);
  events.TextInput("e\n");
  EXPECT_EQ(field->text, "hello");
  events.Submit();
  EXPECT_FALSE(field->isFocused());

  events.PointerDown({640, 360});
  events.PointerUp({640, 360});
  events.Backspace();
  events.PointerDown({10, 10});  // elsewhere: ends the edit
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(events.focusedField(), nullptr);
  EXPECT_EQ(ended, (std::vector<std::string>{"hello", "hell"}));
}

TEST_F(ControlsTest, JoystickWritesTheFingersOffsetToTheVirtualAxesUntilLetGo) {
  auto* stick = Control<Joystick>("Stick", {200, 200});  // centre (640, 360), radius 100
  stick->gameObject().AddComponent<Image>();
  GameObject* knob = engine.CreateGameObject("Knob");
  knob->transform().SetParent(&stick->transform(), false);
  stick->knob = Ref<RectTransform>(knob->AddComponent<RectTransform>());
  InputState& input = engine.input();
  struct Case {
    Vector2 finger;
    float horizontal, vertical;
  } drags[] = {
      {{690, 360}, 0.5f, 0.0f},    // half way to the right
      {{640, 160}, 0.0f, 1.0f},    // beyond the top: clamped to the rim
      {{645, 362}, 0.0f, 0.0f},    // inside the dead zone
      {{570, 430}, -0.7f, -0.7f},  // down and left
  };
  events.PointerDown(drags[0].finger);
  for (const Case& c : drags) {
    events.PointerMove(c.finger);
    EXPECT_NEAR(input.GetAxis("Horizontal"), c.horizontal, 1e-4f) << c.finger.x << "," << c.finger.y;
    EXPECT_NEAR(input.GetAxis("Vertical"), c.vertical, 1e-4f) << c.finger.x << "," << c.finger.y;
  }
  EXPECT_LT(stick->knob->anchoredPosition.x, 0.0f) << "the knob follows the finger";
  events.PointerUp({570, 430});
  EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), 0.0f);
  EXPECT_FLOAT_EQ(input.GetAxis("Vertical"), 0.0f);
  EXPECT_FLOAT_EQ(stick->knob->anchoredPosition.x, 0.0f);

  // Hidden while held: let go. The keyboard adds to the same axes.
  events.PointerDown({739, 360});
  EXPECT_NEAR(input.GetAxis("Horizontal"), 0.99f, 1e-4f);
  stick->gameObject().SetActive(false);
  EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), 0.0f);
  input.PressKey(KeyCode::W);
  input.BeginFrame();
  EXPECT_FLOAT_EQ(input.GetAxis("Vertical"), 1.0f);
}

}  // namespace
}  // namespace tw
