// Trigger load of a busy harbour: 100 static box triggers on a 10 x 10 grid and 200 kinematic
// spheres sliding along lanes through them, driven through the real engine (components move the
// spheres in FixedUpdate; one fixed step per frame). Prints the cost per fixed step (median of
// several runs) and the number of trigger entries seen by the boxes.
//
// Usage: tw_physics_trigger_bench [runs]

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/runtime/Engine.h"

namespace tw::bench {

constexpr int kTriggers = 100;
constexpr int kBodies = 200;
constexpr int kRestSteps = 10;
constexpr int kTimedSteps = 1000;
constexpr int kTailSteps = 3;

// The lane step every mover reads; set by the driver before each frame.
int gStep = 0;

// Counts the entries a trigger box hears (one per pair, seen from the box's side).
class EntryCounter : public Component {
 public:
  static inline long entries = 0;
  void OnTriggerEnter(Collider&) override { ++entries; }
};

// Places sphere k on its lane for the current step.
class LaneMover : public Component {
 public:
  int index = 0;
  void FixedUpdate() override {
    int k = index;
    double along = 22.0 * std::sin((0.2 + 0.02 * (k % 11)) * gStep / 50.0 + 0.37 * k);
    double lane = -18.0 + 4.0 * ((k / 2) % 10);
    if (k % 20 >= 18) lane -= 2.0;
    Vector3 p = k % 2 == 0 ? Vector3{static_cast<float>(along), 0, static_cast<float>(lane)}
                           : Vector3{static_cast<float>(lane), 0, static_cast<float>(along)};
    transform().SetPosition(p);
  }
};

struct RunResult {
  double microsPerStep;
  long entries;
};

// The timed steps are numbered s = 0..999: the rest steps before them hold the s = 0 pose and the
// tail steps after them the s = 999 pose.
RunResult Run() {
  Engine engine;
  EntryCounter::entries = 0;
  for (int i = 0; i < kTriggers; ++i) {
    GameObject* g = engine.CreateGameObject("Trigger");
    g->transform().SetPosition({-18.0f + 4.0f * (i % 10), 0, -18.0f + 4.0f * (i / 10)});
    auto* box = g->AddComponent<BoxCollider>();
    box->size = {2, 2, 2};
    box->isTrigger = true;
    g->AddComponent<EntryCounter>();
  }
  for (int k = 0; k < kBodies; ++k) {
    GameObject* g = engine.CreateGameObject("Ball");
    auto* rb = g->AddComponent<Rigidbody>();
    rb->isKinematic = true;
    rb->useGravity = false;
    g->AddComponent<SphereCollider>()->radius = 0.5f;
    g->AddComponent<LaneMover>()->index = k;
  }
  constexpr double kDt = 0.02;
  gStep = 0;
  for (int i = 0; i < kRestSteps; ++i) engine.Frame(kDt);
  auto start = std::chrono::steady_clock::now();
  for (int s = 0; s < kTimedSteps; ++s) {
    gStep = s;
    engine.Frame(kDt);
  }
  auto end = std::chrono::steady_clock::now();
  for (int i = 0; i < kTailSteps; ++i) engine.Frame(kDt);
  double micros = std::chrono::duration<double, std::micro>(end - start).count();
  return RunResult{micros / kTimedSteps, EntryCounter::entries};
}

}  // namespace tw::bench

int main(int argc, char** argv) {
  using namespace tw::bench;
  int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
  std::vector<double> times;
  long entries = 0;
  for (int r = 0; r < runs; ++r) {
    RunResult result = Run();
    times.push_back(result.microsPerStep);
    entries = result.entries;
    std::printf("run %d: %.1f us per fixed step, %ld trigger entries\n", r + 1, result.microsPerStep, result.entries);
  }
  std::sort(times.begin(), times.end());
  double median = times[times.size() / 2];
  std::printf("W3 triggers: median %.1f us per fixed step (budget 600), %ld trigger entries (expected 3523)\n", median,
              entries);
  return median < 600.0 && entries == 3523 ? 0 : 1;
}
