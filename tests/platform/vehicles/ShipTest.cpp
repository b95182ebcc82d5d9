// The boat on water: floating level, riding waves, driving from the boat controls, and stopping
// when the game freezes it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WaterService.h"
#include "platform/ui/Slider.h"
#include "platform/vehicles/RCC_UIController.h"
#include "platform/vehicles/ShipController.h"
#include "tests/support/RunFor.h"

namespace tw::test {
namespace {

// A swell moving along x: height = amplitude * sin(k x - w t).
class Swell : public WaterSurface {
 public:
  float amplitude = 0.0f;
  float slope = 0.0f;  // extra tilt of the surface along x
  float HeightAt(float x, float) const override {
    double t = Time::GameTime();
    return amplitude * static_cast<float>(std::sin(0.25 * x - 1.5 * t)) + slope * x;
  }
};

struct Harbour {
  Engine engine;
  Swell swell;
  GameObject* boat = nullptr;
  Rigidbody* body = nullptr;
  ShipController* ship = nullptr;

  Harbour() {
    WaterService::Of(engine).SetSurface(&swell);
    boat = engine.CreateGameObject("Boat");
    body = boat->AddComponent<Rigidbody>();
    body->mass = 800.0f;
    boat->AddComponent<BoxCollider>()->size = {2, 1, 4};
    ship = boat->AddComponent<ShipController>();
  }
  ~Harbour() { WaterService::Of(engine).SetSurface(nullptr); }
  void Run(float seconds) { RunFor(engine, seconds, 0.02); }
  void Helm(float race, float move, float brake) {
    engine.prefs().SetFloat("race", race);
    engine.prefs().SetFloat("move", move);
    engine.prefs().SetFloat("brake", brake);
  }
  float Tilt() const {
    return Quaternion::Angle(boat->transform().rotation(), Quaternion::Euler(0, boat->transform().eulerAngles().y, 0));
  }
};

TEST(Ship, FloatsLevelAtItsDraftOnCalmWater) {
  Harbour h;
  h.boat->transform().SetPosition({0, 1.0f, 0});
  h.Run(12.0f);
  EXPECT_NEAR(h.boat->transform().position().y, -h.ship->draft, 0.03f);
  EXPECT_LT(h.Tilt(), 1.0f);
  EXPECT_LT(h.body->velocity().magnitude(), 0.05f);
  EXPECT_FLOAT_EQ(h.ship->submerged(), 1.0f);
}

TEST(Ship, RisesFallsAndTiltsWithTheSwell) {
  Harbour h;
  h.swell.amplitude = 0.6f;
  h.Run(6.0f);
  float low = 1e9f, high = -1e9f, maxTilt = 0.0f;
  for (int i = 0; i < 300; ++i) {
    h.Run(0.02f);
    float y = h.boat->transform().position().y;
    low = std::min(low, y);
    high = std::max(high, y);
    maxTilt = std::max(maxTilt, h.Tilt());
  }
  EXPECT_GT(high - low, 0.7f);
  EXPECT_GT(maxTilt, 2.0f);
  EXPECT_LT(maxTilt, 45.0f);
}

TEST(Ship, DrivesTurnsAndBrakesFromTheBoatControls) {
  Harbour h;
  h.Run(3.0f);
  h.Helm(1, 0, 0);
  h.Run(10.0f);
  EXPECT_GT(h.boat->transform().position().z, 30.0f);
  EXPECT_LE(h.ship->forwardSpeed(), h.ship->maxSpeed + 0.2f);
  EXPECT_GT(h.ship->forwardSpeed(), 0.6f * h.ship->maxSpeed);

  float heading = h.boat->transform().eulerAngles().y;
  h.Helm(1, 1, 0);
  h.Run(1.0f);
  float turned = Mathf::DeltaAngle(heading, h.boat->transform().eulerAngles().y);
  EXPECT_GT(turned, 15.0f);  // to the right

  h.Helm(0, 0, 1);
  float before = h.body->velocity().magnitude();
  h.Run(2.0f);
  EXPECT_LT(h.body->velocity().magnitude(), 0.25f * before);
}

TEST(Ship, KeyboardAxesDriveOnlyWhenAsked) {
  Harbour h;
  h.Run(2.0f);
  h.engine.input().SetAxis("Vertical", 1.0f);
  h.Run(3.0f);
  EXPECT_LT(std::fabs(h.ship->forwardSpeed()), 0.1f);
  h.ship->useKeyboard = true;
  h.Run(3.0f);
  EXPECT_GT(h.ship->forwardSpeed(), 3.0f);
}

TEST(Ship, LeversFoundByNameDriveAndSteerWhileSwitchedOn) {
  Harbour h;
  // Levers as a level carries them: a Slider from -1 to 1 read by its RCC_UIController. They exist
  // before the boat starts, and the boat finds them by name.
  auto lever = [&](const char* name) {
    GameObject* g = h.engine.CreateGameObject(name);
    auto* slider = g->AddComponent<Slider>();
    slider->minValue = -1.0f;
    slider->maxValue = 1.0f;
    auto* controller = g->AddComponent<RCC_UIController>();
    controller->mainSlider = Ref<GameObject>(g);
    return slider;
  };
  Slider* throttle = lever("ThrottleLever");
  h.Run(2.0f);
  ASSERT_TRUE(h.ship->throttleLever);
  EXPECT_FALSE(h.ship->helmLever) << "a level without that lever leaves it unset";
  Slider* helm = lever("HelmLever");
  h.ship->helmLever = Ref<RCC_UIController>(helm->GetComponent<RCC_UIController>());

  throttle->SetValue(1.0f);
  h.Run(4.0f);
  EXPECT_GT(h.ship->forwardSpeed(), 3.0f);
  const float heading = h.boat->transform().eulerAngles().y;
  helm->SetValue(0.8f);
  h.Run(1.0f);
  EXPECT_GT(Mathf::DeltaAngle(heading, h.boat->transform().eulerAngles().y), 10.0f) << "to the right";
  helm->SetValue(0.0f);
  throttle->SetValue(-1.0f);
  h.Run(4.0f);
  EXPECT_LT(h.ship->forwardSpeed(), 0.0f) << "astern";

  // A lever switched off (its controls hidden) stops counting at once.
  throttle->gameObject().SetActive(false);
  h.Run(0.1f);
  EXPECT_FLOAT_EQ(h.ship->throttle(), 0.0f);
  EXPECT_FLOAT_EQ(h.ship->steer(), 0.0f);
}

TEST(Ship, FreezingStopsAtOnceAndReleasingFloatsAgain) {
  Harbour h;
  h.Run(2.0f);
  h.Helm(1, 0.5f, 0);
  h.Run(4.0f);
  ASSERT_GT(h.body->velocity().magnitude(), 3.0f);

  // The game holds the boat while fishing.
  h.body->isKinematic = true;
  h.Run(0.02f);
  EXPECT_EQ(h.body->velocity(), Vector3::zero());
  Vector3 held = h.boat->transform().position();
  h.Run(2.0f);
  EXPECT_EQ(h.boat->transform().position(), held);

  h.Helm(0, 0, 0);
  h.boat->transform().SetPosition(held + Vector3{0, 1.5f, 0});
  h.body->isKinematic = false;
  h.Run(10.0f);
  EXPECT_NEAR(h.boat->transform().position().y, -h.ship->draft, 0.05f);
  EXPECT_LT(h.body->velocity().magnitude(), 0.1f);

  // Switching the controller off stops the boat too.
  h.Helm(1, 0, 0);
  h.Run(3.0f);
  ASSERT_GT(h.body->velocity().magnitude(), 2.0f);
  h.ship->SetEnabled(false);
  EXPECT_EQ(h.body->velocity(), Vector3::zero());

  // And so does switching the whole boat off; it comes back at rest.
  h.ship->SetEnabled(true);
  h.Run(2.0f);
  h.boat->SetActive(false);
  h.boat->SetActive(true);
  EXPECT_EQ(h.body->velocity(), Vector3::zero());
}

}  // namespace
}  // namespace tw::test
