/*
 * Drives the on-screen controls and the camera helpers, one component at a time, in a fresh engine
 * per test. Button handlers are called directly and checked through the prefs they write, while
 * lever tests set a slider, step frames and read the input the controller ramps from it. The fade
 * and glide tests place a camera and watch the renderer or the camera respond over frames. The
 * last test loads a shipped level template and sends real pointer events, so press, slider, spring
 * and input are checked as one chain.
 */
#include <gtest/gtest.h>

#include "game/activities/CloseCameraFade.h"
#include "game/activities/ControlSetting.h"
#include "game/activities/RotateCamera.h"
#include "game/activities/cameraposition.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/vehicles/RCC_UIController.h"
#include "tests/support/RunFor.h"

namespace tw {
namespace {

constexpr double kDt = 1.0 / 50.0;  // one fixed step per frame

TEST(ControlSettingTest, EachButtonEdgeWritesItsKey) {
  Engine engine;
  auto* c = engine.CreateGameObject("Buttons")->AddComponent<ControlSetting>();
  struct Case {
    void (ControlSetting::*handler)();
    const char* key;
    float value;
  };
  const Case cases[] = {{&ControlSetting::Race_D, "race", 1},     {&ControlSetting::Race_U, "race", 0},
                        {&ControlSetting::Reverse_D, "race", -1}, {&ControlSetting::Reverse_U, "race", 0},
                        {&ControlSetting::LeftDown, "move", -1},  {&ControlSetting::LeftUp, "move", 0},
                        {&ControlSetting::RightDown, "move", 1},  {&ControlSetting::RightUp, "move", 0},
                        {&ControlSetting::HB_D, "brake", 1},      {&ControlSetting::HB_U, "brake", 0},
                        {&ControlSetting::cam, "cam", 1}};
  for (const Case& k : cases) {
    // No handler writes 42, so a key left untouched shows up, and the default of 99 exposes a
    // missing key.
    engine.prefs().SetFloat(k.key, 42.0f);
    (c->*k.handler)();
    EXPECT_EQ(engine.prefs().GetFloat(k.key, 99.0f), k.value) << k.key;
  }
}

class LeverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameObject* lever = engine.CreateGameObject("Lever");
    slider = lever->AddComponent<Slider>();
    // A range centred on 0 makes the middle of the lever the rest position the spring returns to.
    slider->minValue = -1.0f;
    slider->maxValue = 1.0f;
    control = engine.CreateGameObject("Gas")->AddComponent<RCC_UIController>();
    // At 0.02 s a step, input rises 0.04 and falls 0.08 per step.
    control->sensitivity = 2.0f;
    control->gravity = 4.0f;
    control->mainSlider = Ref<GameObject>(lever);
  }
  void Steps(int n) { test::RunFrames(engine, n, kDt); }
  Engine engine;
  Slider* slider;
  RCC_UIController* control;
};

// The lever only picks a direction: just past the 0.2 dead zone, input still climbs at the full
// rate up to 1 and does not stop at the lever's value.
TEST_F(LeverTest, DeadZoneIncludesItsBoundsAndBeyondItRampsToOne) {
  slider->SetValue(0.2f);
  Steps(10);
  EXPECT_EQ(control->input, 0.0f);
  slider->SetValue(0.21f);
  Steps(10);  // 0.2 s at 2 per second
  EXPECT_NEAR(control->input, 0.4f, 1e-4f);
  // Thirty more steps would add 1.2 to the 0.4, so reaching exactly 1 shows the clamp.
  Steps(30);
  EXPECT_EQ(control->input, 1.0f) << "held at the top";
  slider->SetValue(0.1f);
  Steps(1);
  EXPECT_EQ(control->input, 0.0f) << "back in the dead zone drops at once";
  slider->SetValue(-0.2f);
  Steps(3);
  EXPECT_EQ(control->input, 0.0f);
}

TEST_F(LeverTest, PulledDownFallsByGravityThroughZeroToMinusOne) {
  slider->SetValue(1.0f);
  // 25 steps are enough to reach 1 from rest.
  Steps(40);
  ASSERT_EQ(control->input, 1.0f);
  slider->SetValue(-1.0f);
  std::vector<float> seen;
  // Falling from 1 to -1 at 0.08 a step takes 25 steps; the other five show it staying there.
  for (int i = 0; i < 30; ++i) {
    Steps(1);
    seen.push_back(control->input);
  }
  // 4 per second over 0.02 s steps: 0.92, 0.84, ... passes 0 without pausing.
  for (size_t i = 1; i < seen.size(); ++i) {
    // Samples at -1 are left out because the clamp can shorten the last step, and after it the
    // difference is 0.
    if (seen[i] > -1.0f) {
      EXPECT_NEAR(seen[i - 1] - seen[i], 0.08f, 1e-4f) << i;
    }
  }
  EXPECT_EQ(seen.back(), -1.0f);
}

TEST_F(LeverTest, SpringReturnsAReleasedLeverToTheMiddle) {
  slider->SetValue(0.7f);
  EXPECT_FLOAT_EQ(control->getValue(), 0.7f);
  control->OnPress(true);
  control->sliderSpring();
  EXPECT_FLOAT_EQ(slider->value, 0.7f) << "held levers stay";
  control->OnPress(false);
  control->sliderSpring();
  EXPECT_FLOAT_EQ(slider->value, 0.0f);
  slider->SetValue(-0.5f);
  control->getValue();
  control->sliderSpring();
  EXPECT_FLOAT_EQ(slider->value, 0.0f) << "a lever pulled down springs back up, not further down";
}

// With mainSlider unset, a held press alone must bring the input to 1 within a second.
TEST(ButtonControlTest, WithoutALeverTheButtonRuleStays) {
  Engine engine;
  auto* control = engine.CreateGameObject("Gas")->AddComponent<RCC_UIController>();
  control->OnPointerDown();
  for (int i = 0; i < 60; ++i) engine.Frame(1.0 / 60);
  EXPECT_EQ(control->input, 1.0f);
}

class FadeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameObject* cam = engine.CreateGameObject("Cam");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>();
    camera = cam;
    object = engine.CreateGameObject("Mast");
    renderer = object->AddComponent<MeshRenderer>();
    renderer->color = Color{0.2f, 0.4f, 0.6f, 1.0f};
    fade = object->AddComponent<CloseCameraFade>();
  }
  void At(float distance) {
    // The mast stays at the origin, so the camera's z is the distance between them.
    camera->transform().SetPosition({0.0f, 0.0f, distance});
    engine.Frame(1.0 / 60);
  }
  Engine engine;
  GameObject* camera;
  GameObject* object;
  MeshRenderer* renderer;
  CloseCameraFade* fade;
};

TEST_F(FadeTest, HiddenBelowHideDistanceAndFadingUpToFadeDistance) {
  struct Case {
    float distance;
    bool shown;
    float alpha;
  };
  // Between 1 and 2 the alpha is the distance minus 1, so 1.5 gives 0.5. At exactly 1 the renderer
  // is still on, though fully transparent; it goes off only below that.
  for (Case c : {Case{3.0f, true, 1.0f}, Case{2.0f, true, 1.0f}, Case{1.5f, true, 0.5f}, Case{1.0f, true, 0.0f},
                 Case{0.99f, false, 0.0f}}) {
    At(c.distance);
    EXPECT_EQ(renderer->enabled(), c.shown) << c.distance;
    EXPECT_NEAR(renderer->color.a, c.alpha, 1e-5f) << c.distance;
    // Fading may change alpha alone; the other channels keep the material's colour.
    EXPECT_FLOAT_EQ(renderer->color.g, 0.4f);
  }
  // The last case left the renderer off, so this proves it comes back with full alpha.
  At(5.0f);
  EXPECT_TRUE(renderer->enabled());
  EXPECT_EQ(renderer->color.a, 1.0f);
}

TEST(FadeSetupTest, MissingRendererIsReportedAndTheComponentSwitchesOff) {
  Engine engine;
  // A tagged camera is present, leaving the renderer as the one thing the component lacks.
  engine.CreateGameObject("Cam")->AddComponent<Camera>()->gameObject().SetTag("MainCamera");
  LogCapture log;
  auto* fade = engine.CreateGameObject("Bare")->AddComponent<CloseCameraFade>();
  engine.Frame(1.0 / 60);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "No renderer assigned. Please correct and restart."));
  EXPECT_FALSE(fade->enabled());
}

class GlideTest : public ::testing::Test {
 protected:
  // Start and goal lie about 9.2 units apart; the pitch is the only thing that differs between the
  // two glide tests.
  cameraposition* Glide(float pitch) {
    GameObject* cam = engine.CreateGameObject("Cam");
    cam->transform().SetPosition({0.0f, 5.0f, -10.0f});
    GameObject* target = engine.CreateGameObject("Goal");
    target->transform().SetPosition({0.0f, 12.0f, -4.0f});
    target->transform().SetRotation(Quaternion::Euler(pitch, 0.0f, 0.0f));
    auto* c = engine.CreateGameObject("Glide")->AddComponent<cameraposition>();
    c->Cameraa = Ref<GameObject>(cam);
    c->Targetedpofrocame = Ref<GameObject>(target);
    camera = cam;
    return c;
  }
  void Seconds(double s) { test::RunFor(engine, s, 1.0 / 60); }
  Engine engine;
  GameObject* camera = nullptr;
};

TEST_F(GlideTest, SixtyDegreesDownGlidesForEver) {
  cameraposition* c = Glide(60.0f);
  Seconds(60);
  // Even after a minute and practically at the goal, the glide is still on: arriving does not end
  // it, a steep enough camera pitch does.
  EXPECT_TRUE(c->camLerp);
  EXPECT_LT(Quaternion::Angle(camera->transform().rotation(), Quaternion::Euler(60, 0, 0)), 0.5f);
  EXPECT_LT(Vector3::Distance(camera->transform().position(), {0.0f, 12.0f, -4.0f}), 0.05f);
}

TEST_F(GlideTest, SteepTargetEndsTheGlideThenTurnsFifteenDegreesASecond) {
  cameraposition* c = Glide(85.0f);
  int frames = 0;
  // Capped at 3600 frames, one minute, so a glide that does not end fails the assertion below
  // instead of hanging.
  while (c->camLerp && frames < 60 * 60) {
    engine.Frame(1.0 / 60);
    ++frames;
  }
  ASSERT_FALSE(c->camLerp);
  Vector3 position = camera->transform().position();
  float yaw = camera->transform().eulerAngles().y;
  Seconds(2);
  // DeltaAngle takes the short way round, so a yaw passing 360 still reads as a 30 degree turn.
  EXPECT_NEAR(Mathf::DeltaAngle(yaw, camera->transform().eulerAngles().y), 30.0f, 0.5f);
  EXPECT_LT(Vector3::Distance(camera->transform().position(), position), 1e-4f) << "the glide is over";
}

TEST(RotateCameraTest, HorizontalAxisTurnsThePivotWithoutRoll) {
  Engine engine;
  GameObject* pivot = engine.CreateGameObject("Pivot");
  // The starting roll of 5 degrees must be removed while the pitch of 10 stays.
  pivot->transform().SetEulerAngles({10.0f, 0.0f, 5.0f});
  auto* r = engine.CreateGameObject("Turner")->AddComponent<RotateCamera>();
  r->OriginTransform = Ref<GameObject>(pivot);
  engine.input().SetAxis("Horizontal", 1.0f);
  for (int i = 0; i < 50; ++i) engine.Frame(kDt);  // 1 s of physics steps
  Vector3 e = pivot->transform().eulerAngles();
  EXPECT_NEAR(Mathf::DeltaAngle(0.0f, e.z), 0.0f, 1e-3f);
  EXPECT_NEAR(e.x, 10.0f, 0.5f);
  // One second with the axis at 1 turns the pivot 20 degrees.
  EXPECT_NEAR(Mathf::DeltaAngle(0.0f, e.y), 20.0f, 1.0f);
}

}  // namespace
}  // namespace tw

namespace tw {
namespace {

// The throttle lever as a harder level carries it, worked through the UI: pushed up it drives
// ahead, let go it springs back to the middle and the drive stops.
TEST(ShippedLeverTest, ThrottleLeverPushedUpDrivesAheadAndSpringsBackWhenLetGo) {
  EngineOptions options;
  options.contentDir = TIDEWATER_CONTENT_DIR;
  Engine engine(std::move(options));
  ASSERT_NE(engine.InstantiateTemplate("Level11"), nullptr);
  engine.Frame(kDt);
  GameObject* lever = engine.Find("Level11/LeverControls/ThrottleLever");
  ASSERT_NE(lever, nullptr);
  auto* slider = lever->GetComponent<Slider>();
  auto* control = lever->GetComponent<RCC_UIController>();
  const Rect r = lever->GetComponent<RectTransform>()->ScreenRect();
  // A tenth of the height below the top edge, as screen y grows downwards. On a -1 to 1 lever that
  // is around 0.8, well past the dead zone.
  const Vector2 nearTop{r.center().x, r.y + r.height * 0.1f};

  EventSystem& ui = EventSystem::Of(engine);
  ui.PointerDown(nearTop);
  // No frame has run yet, so the pointer event itself must press the control and move the slider.
  EXPECT_TRUE(control->pressing);
  EXPECT_GT(slider->value, 0.6f);
  for (int i = 0; i < 30; ++i) engine.Frame(kDt);
  EXPECT_FLOAT_EQ(control->input, 1.0f);

  ui.PointerUp(nearTop);
  EXPECT_FALSE(control->pressing);
  // The spring acts on release, again before a frame; the next frame then finds the lever in its
  // dead zone and drops the input to 0.
  EXPECT_NEAR(slider->value, 0.0f, 0.05f) << "sprung back";
  engine.Frame(kDt);
  EXPECT_FLOAT_EQ(control->input, 0.0f);
}

}  // namespace
}  // namespace tw
