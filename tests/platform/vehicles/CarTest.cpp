// The car package: button input, driving on wheel colliders, engine and control switches,
// getting in by ray, the follow camera.

#include <gtest/gtest.h>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/vehicles/RCC_Camera.h"
#include "platform/vehicles/RCC_CarControllerV3.h"
#include "platform/vehicles/RCC_DashboardInputs.h"
#include "platform/vehicles/RCC_FPSPlayer.h"
#include "platform/vehicles/RCC_Settings.h"
#include "platform/vehicles/RCC_UIController.h"
#include "tests/support/RunFor.h"

namespace tw::test {
namespace {

constexpr double kStep = 0.02;  // one fixed step per frame

// The input moves linearly: sensitivity is the rise per second and gravity the fall per second.
// Pressing for 0.2 s at 2 per second gives 0.4, and 0.1 s after release at 4 per second the full
// 1.0 has dropped to 0.6.
TEST(RccButtons, InputRisesWhilePressedAndFallsAfterRelease) {
  Engine engine;
  auto* gas = engine.CreateGameObject("Gas")->AddComponent<RCC_UIController>();
  gas->sensitivity = 2.0f;
  gas->gravity = 4.0f;
  engine.Frame(0.02);
  ASSERT_TRUE(gas->gameObject().SendMessage("OnPointerDown"));
  RunFor(engine, 0.2f, kStep);
  EXPECT_NEAR(gas->input, 0.4f, 1e-3f);
  RunFor(engine, 1.0f, kStep);
  EXPECT_FLOAT_EQ(gas->input, 1.0f);  // clamped
  gas->gameObject().SendMessage("OnPointerUp");
  RunFor(engine, 0.1f, kStep);
  EXPECT_NEAR(gas->input, 0.6f, 1e-3f);
  RunFor(engine, 1.0f, kStep);
  EXPECT_FLOAT_EQ(gas->input, 0.0f);
}

// A drivable car on flat ground, built anew for each test. The ground box is 1 high and centred at
// -0.5, so its top lies at y = 0. The car starts slightly above its rest height, which is why the
// tests run some time before they measure.
struct Garage {
  Engine engine;
  GameObject* car = nullptr;
  RCC_CarControllerV3* controller = nullptr;
  RCC_UIController* gas = nullptr;

  Garage() {
    GameObject* ground = engine.CreateGameObject("Ground");
    ground->transform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->size = {400, 1, 400};
    gas = engine.CreateGameObject("Gas")->AddComponent<RCC_UIController>();
    car = engine.CreateGameObject("Car");
    car->SetTag("PlayerC");
    car->transform().SetPosition({0, 0.8f, 0});
    car->AddComponent<Rigidbody>()->mass = 1200.0f;
    car->AddComponent<BoxCollider>()->size = {1.8f, 0.6f, 4.0f};
    // The wheels share one name and are told apart here by position: negative x is left, positive
    // z is front. They are parented to the car before the controller is added.
    for (Vector3 p : {Vector3{-0.8f, -0.2f, 1.3f}, Vector3{0.8f, -0.2f, 1.3f}, Vector3{-0.8f, -0.2f, -1.3f},
                      Vector3{0.8f, -0.2f, -1.3f}}) {
      GameObject* w = engine.CreateGameObject("Wheel");
      w->transform().SetParent(&car->transform(), false);
      w->transform().SetLocalPosition(p);
      w->AddComponent<WheelCollider>();
    }
    controller = car->AddComponent<RCC_CarControllerV3>();
    // The settings are a shared instance outside the Garage, so each construction selects Mobile
    // again; the tests drive through the on-screen gas button.
    RCC_Settings::Instance().controllerType = RCC_ControllerType::Mobile;
  }
};

TEST(RccCar, DrivesOnItsWheelsFromTheGasButtonAndReportsToTheDashboard) {
  Garage g;
  auto* dash = g.engine.CreateGameObject("Dash")->AddComponent<RCC_DashboardInputs>();
  // Two seconds without gas let the car settle, and show that it does not creep forward by itself.
  RunFor(g.engine, 2.0f, kStep);
  EXPECT_GT(g.car->transform().position().y, 0.3f);  // resting on the suspension
  EXPECT_NEAR(g.car->transform().position().z, 0.0f, 0.05f);
  g.gas->OnPointerDown();
  RunFor(g.engine, 4.0f, kStep);
  EXPECT_GT(g.car->transform().position().z, 5.0f);
  EXPECT_GT(dash->KMH, 10.0f);
  // The dashboard was given no reference to the car, yet must show its revs, here above the
  // controller's minimum.
  EXPECT_GT(dash->RPM, g.controller->minEngineRPM);
  EXPECT_TRUE(dash->engineRunning);
  EXPECT_GT(g.controller->frontLeftWheel->rpm(), 10.0f);
  EXPECT_LT(g.controller->frontLeftWheel->transform().localPosition().x, 0.0f);
}

// The gas stays pressed from here to the end, so each switch alone must hold the car still. First
// the engine is off; then it runs but control is refused. When control returns, the same press
// moves the car.
TEST(RccCar, KilledEngineOrRefusedControlDoesNotDrive) {
  Garage g;
  RunFor(g.engine, 1.0f, kStep);
  g.gas->OnPointerDown();
  g.controller->KillEngine();
  RunFor(g.engine, 2.0f, kStep);
  EXPECT_NEAR(g.car->transform().position().z, 0.0f, 0.1f);

  ASSERT_TRUE(g.car->SendMessage("StartEngine"));
  EXPECT_TRUE(g.controller->engineRunning);
  g.controller->SetCanControl(false);
  RunFor(g.engine, 2.0f, kStep);
  EXPECT_NEAR(g.car->transform().position().z, 0.0f, 0.1f);
  g.controller->SetCanControl(true);
  RunFor(g.engine, 2.0f, kStep);
  EXPECT_GT(g.car->transform().position().z, 1.0f);
}

TEST(RccPlayer, GetsInTheCarInSightOnlyWithinReach) {
  Garage g;
  // Control is taken away first, so finding it on later proves that getting in granted it.
  g.controller->SetCanControl(false);
  RunFor(g.engine, 1.0f, kStep);
  float eyeLevel = g.car->transform().position().y - 1.6f;  // eyes at the body's middle, looking +z
  GameObject* player = g.engine.CreateGameObject("Player");
  player->transform().SetPosition({0, eyeLevel, -6.0f});
  auto* walker = player->AddComponent<RCC_FPSPlayer>();
  RunFor(g.engine, 0.1f, kStep);
  EXPECT_FALSE(walker->GetIn());  // 4 m to the bumper, reach 3 m
  EXPECT_TRUE(player->activeSelf());

  player->transform().SetPosition({0, eyeLevel, -4.0f});
  // The request is made through the flag this time and handled during the following frames. From z
  // = -4 the rear of the body, at about -2, is 2 m away and within reach.
  walker->getIn = true;
  RunFor(g.engine, 0.1f, kStep);
  EXPECT_FALSE(player->activeSelf());  // seated
  EXPECT_TRUE(g.controller->canControl);
  g.controller->GetOut();
  EXPECT_TRUE(player->activeSelf());
  EXPECT_FALSE(g.controller->canControl);
}

// No car is assigned to the camera; it has to find the one the Garage tagged PlayerC.
TEST(RccCamera, FindsThePlayerCarByTagAndFollowsBehindIt) {
  Garage g;
  auto* cam = g.engine.CreateGameObject("Camera")->AddComponent<RCC_Camera>();
  RunFor(g.engine, 0.5f, kStep);
  ASSERT_EQ(cam->playerCar.Get(), g.car);
  Vector3 carPos = g.car->transform().position();
  Vector3 camPos = cam->transform().position();
  EXPECT_NEAR(camPos.z, carPos.z - cam->distance, 0.3f);
  EXPECT_GT(camPos.y, carPos.y + 1.0f);
  // A dot product above 0.95 means the camera looks at the car to within about 18 degrees.
  EXPECT_GT(Vector3::Dot(cam->transform().forward(), (carPos - camPos).normalized()), 0.95f);

  // One change leads to the view from above, which must be in place after a single frame, looking
  // almost straight down.
  cam->ChangeCamera();
  RunFor(g.engine, 0.02f, kStep);
  EXPECT_NEAR(cam->transform().position().y, carPos.y + cam->topHeight, 0.2f);
  EXPECT_LT(cam->transform().forward().y, -0.99f);
}

}  // namespace
}  // namespace tw::test
