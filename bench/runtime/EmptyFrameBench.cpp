// Empty frame: the engine's fixed cost per frame with a small start-up scene loaded (one object
// holding a component that does nothing per frame). Measured against a frame of an engine with
// no objects at all, in the same run.

#include <cstdio>
#include <vector>

#include "bench/runtime/BenchStats.h"
#include "platform/runtime/Engine.h"

namespace tw::bench {
namespace {

constexpr int kWarmupFrames = 100;
constexpr int kTimedFrames = 200000;
constexpr int kRepetitions = 9;
constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr double kBudgetUs = 5.0;

// What a start-up scene's boot object might hold: set-up only, no per-frame hooks.
class Boot : public Component {
 public:
  int awakes = 0;  // times Awake ran
  void Awake() override { ++awakes; }
};
TW_REGISTER_COMPONENT(Boot);

// Microseconds per frame; false in `ok` when the scene did not load as written.
double RunFrames(bool withScene, bool& ok) {
  Engine engine;
  if (withScene) {
    Json scene = Json::parse(R"({"objects": [{"name": "Boot", "components": [{"type": "Boot"}]}]})");
    ok = engine.scenes().LoadSceneFromJson("Startup", scene) && engine.Find("Boot") &&
         engine.Find("Boot")->GetComponent<Boot>() && engine.Find("Boot")->GetComponent<Boot>()->awakes == 1;
  }
  for (int f = 0; f < kWarmupFrames; ++f) engine.Frame(kFrameSeconds);
  double us = MicrosecondsOf([&] {
    for (int f = 0; f < kTimedFrames; ++f) engine.Frame(kFrameSeconds);
  });
  return us / kTimedFrames;
}

}  // namespace
}  // namespace tw::bench

int main() {
  using namespace tw::bench;
  std::vector<double> sceneUs, bareUs;
  bool ok = true;
  for (int r = 0; r < kRepetitions; ++r) {
    bool loaded = false;
    sceneUs.push_back(RunFrames(true, loaded));
    ok = ok && loaded;
    bool unused = true;
    bareUs.push_back(RunFrames(false, unused));
  }
  BenchStats scene = BenchStats::Of(sceneUs);
  BenchStats bare = BenchStats::Of(bareUs);
  std::printf("Empty frame: %d timed frames per repetition\n", kTimedFrames);
  scene.Print("start-up scene (1 object)", "us/frame", sceneUs.size());
  bare.Print("no objects", "us/frame", bareUs.size());
  std::printf("ratio scene / bare: %.2f; budget %.0f us: %s; scene loaded: %s\n", scene.median / bare.median, kBudgetUs,
              scene.median < kBudgetUs ? "within budget" : "OVER BUDGET", ok ? "ok" : "FAILED");
  return ok ? 0 : 1;
}
