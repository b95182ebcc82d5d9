// Rocking boats: 10,000 objects on a 100 x 100 grid, each rocked by its own component's Update
// (a bob on y and a roll about z written to its transform), against a plain loop over an array
// of structs doing the same arithmetic, measured in the same run. Prints microseconds per frame
// (median over repetitions), the ratio, and a checksum that shows both did the same work.

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/runtime/BenchStats.h"
#include "platform/math/Math.h"
#include "platform/runtime/Engine.h"

namespace tw::bench {
namespace {

constexpr int kObjects = 10000;
constexpr int kGridSide = 100;
constexpr int kWarmupFrames = 20;
constexpr int kTimedFrames = 1000;
constexpr int kRepetitions = 7;
constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr double kExpectedSum = -1802.177;
constexpr double kSumTolerance = 0.001;
constexpr double kBudgetRatio = 2.0;

// One step of the rocking shared by both sides, so they do exactly the same arithmetic:
// advances `t` (seconds) and gives the height (m) and roll (degrees).
inline void Rock(double& t, float orgY, float& y, float& roll) {
  t += kFrameSeconds;
  y = static_cast<float>(orgY + 0.2 * std::sin(t));
  roll = static_cast<float>(3.0 * std::sin(t + 1.5));
}

float RestHeight(int i) { return 0.01f * static_cast<float>(i % 7); }

// The rocking of one boat display, stepped by the engine.
class RockingBoat : public Component {
 public:
  double t = 0;    // seconds rocked so far
  float orgY = 0;  // rest height (m)
  float roll = 0;  // the roll last written (degrees about z)

  void Update() override {
    float y;
    Rock(t, orgY, y, roll);
    Transform& tr = transform();
    Vector3 p = tr.localPosition();
    p.y = y;
    tr.SetLocalPosition(p);
    tr.SetLocalRotation(Quaternion::Euler(0.0f, 0.0f, roll));
  }
};

// The same boat as plain data.
struct PlainBoat {
  double t = 0;
  float orgY = 0;
  float roll = 0;
  Vector3 position;
  Quaternion rotation;
};

struct Run {
  double usPerFrame;
  double sum;  // over all boats of y + roll in radians
};

Run RunEngine() {
  Engine engine;
  std::vector<RockingBoat*> boats;
  boats.reserve(kObjects);
  for (int i = 0; i < kObjects; ++i) {
    GameObject* g = engine.CreateGameObject("Boat" + std::to_string(i));
    g->transform().SetLocalPosition(
        Vector3{static_cast<float>(i % kGridSide), RestHeight(i), static_cast<float>(i / kGridSide)});
    auto* boat = g->AddComponent<RockingBoat>();
    boat->orgY = RestHeight(i);
    boats.push_back(boat);
  }
  for (int f = 0; f < kWarmupFrames; ++f) engine.Frame(kFrameSeconds);
  double us = MicrosecondsOf([&] {
    for (int f = 0; f < kTimedFrames; ++f) engine.Frame(kFrameSeconds);
  });
  // The height as the transform holds it; the roll from the component, since the transform
  // keeps a quaternion whose Euler read-back is wrapped to [0, 360).
  double sum = 0;
  for (RockingBoat* b : boats) sum += b->transform().localPosition().y + b->roll * Mathf::kDeg2Rad;
  return {us / kTimedFrames, sum};
}

Run RunPlain() {
  std::vector<PlainBoat> boats(kObjects);
  for (int i = 0; i < kObjects; ++i) {
    boats[i].orgY = RestHeight(i);
    boats[i].position = Vector3{static_cast<float>(i % kGridSide), RestHeight(i), static_cast<float>(i / kGridSide)};
  }
  auto frame = [&] {
    for (PlainBoat& b : boats) {
      float y;
      Rock(b.t, b.orgY, y, b.roll);
      b.position.y = y;
      b.rotation = Quaternion::Euler(0.0f, 0.0f, b.roll);
    }
  };
  for (int f = 0; f < kWarmupFrames; ++f) frame();
  double us = MicrosecondsOf([&] {
    for (int f = 0; f < kTimedFrames; ++f) frame();
  });
  double sum = 0;
  for (const PlainBoat& b : boats) sum += b.position.y + b.roll * Mathf::kDeg2Rad;
  return {us / kTimedFrames, sum};
}

bool SumMatches(double sum) { return std::abs(sum - kExpectedSum) <= kSumTolerance; }

}  // namespace
}  // namespace tw::bench

int main() {
  using namespace tw::bench;
  std::vector<double> engineUs, plainUs;
  double engineSum = 0, plainSum = 0;
  bool sumsOk = true;
  // Alternating the two sides keeps drifts of the machine out of the ratio.
  for (int r = 0; r < kRepetitions; ++r) {
    Run e = RunEngine();
    Run p = RunPlain();
    engineUs.push_back(e.usPerFrame);
    plainUs.push_back(p.usPerFrame);
    engineSum = e.sum;
    plainSum = p.sum;
    sumsOk = sumsOk && SumMatches(e.sum) && SumMatches(p.sum);
  }
  BenchStats engine = BenchStats::Of(engineUs);
  BenchStats plain = BenchStats::Of(plainUs);
  std::printf("Rocking boats: %d objects, %d warm-up + %d timed frames\n", kObjects, kWarmupFrames, kTimedFrames);
  engine.Print("engine (component per object)", "us/frame", engineUs.size());
  plain.Print("plain loop over structs", "us/frame", plainUs.size());
  std::printf("sum of y + roll (rad): engine %.4f, plain %.4f, expected %.3f +- %.3f: %s\n", engineSum, plainSum,
              kExpectedSum, kSumTolerance, sumsOk ? "ok" : "MISMATCH");
  double ratio = engine.median / plain.median;
  std::printf("ratio engine / plain: %.2f (budget %.1f): %s\n", ratio, kBudgetRatio,
              ratio <= kBudgetRatio ? "within budget" : "OVER BUDGET");
  return sumsOk ? 0 : 1;
}
