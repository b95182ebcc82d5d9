// Pending work: the cost of a frame while 10,000 delayed calls (Invoke with a long delay) and
// 10,000 coroutines (suspended in WaitForSeconds) wait and nothing is due. Measured against the
// same objects with nothing pending, in the same run.

#include <cstdio>
#include <string>
#include <vector>

#include "bench/runtime/BenchStats.h"
#include "platform/runtime/Engine.h"

namespace tw::bench {
namespace {

constexpr int kHolders = 1000;
constexpr int kPendingPerHolder = 10;  // delayed calls and coroutines each, per holder
constexpr int kWarmupFrames = 20;
constexpr int kTimedFrames = 20000;
constexpr int kRepetitions = 7;
constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr float kFarAway = 1e6f;  // seconds; never due within the run
constexpr double kBudgetUs = 200.0;

// Holds delayed calls and sleeping coroutines; has no per-frame hooks.
class Sleeper : public Component {
 public:
  int rings = 0;  // delayed calls that fired
  int wakes = 0;  // coroutines that woke

  static void Reflect(TypeBuilder<Sleeper>& t) { t.Method("Ring", &Sleeper::Ring); }
  void Ring() { ++rings; }
  Routine Sleep() {
    co_await WaitForSeconds(kFarAway);
    ++wakes;
  }
};

struct Run {
  double usPerFrame;
  size_t invokes;
  size_t routines;
  int fired;
};

Run RunFrames(bool withPendingWork) {
  Engine engine;
  std::vector<Sleeper*> sleepers;
  for (int i = 0; i < kHolders; ++i) {
    auto* s = engine.CreateGameObject("Sleeper" + std::to_string(i))->AddComponent<Sleeper>();
    sleepers.push_back(s);
    if (!withPendingWork) continue;
    for (int k = 0; k < kPendingPerHolder; ++k) {
      s->Invoke("Ring", kFarAway);
      s->StartCoroutine(s->Sleep(), "Sleep");
    }
  }
  for (int f = 0; f < kWarmupFrames; ++f) engine.Frame(kFrameSeconds);
  double us = MicrosecondsOf([&] {
    for (int f = 0; f < kTimedFrames; ++f) engine.Frame(kFrameSeconds);
  });
  int fired = 0;
  for (Sleeper* s : sleepers) fired += s->rings + s->wakes;
  return {us / kTimedFrames, engine.scheduler().PendingInvokes(), engine.scheduler().RunningCount(), fired};
}

}  // namespace
}  // namespace tw::bench

int main() {
  using namespace tw::bench;
  std::vector<double> pendingUs, idleUs;
  Run last{};
  for (int r = 0; r < kRepetitions; ++r) {
    last = RunFrames(true);
    pendingUs.push_back(last.usPerFrame);
    idleUs.push_back(RunFrames(false).usPerFrame);
  }
  bool ok = last.invokes == static_cast<size_t>(kHolders * kPendingPerHolder) &&
            last.routines == static_cast<size_t>(kHolders * kPendingPerHolder) && last.fired == 0;
  BenchStats pending = BenchStats::Of(pendingUs);
  BenchStats idle = BenchStats::Of(idleUs);
  std::printf("Pending work: %d objects, %zu delayed calls and %zu coroutines waiting, %d timed frames\n", kHolders,
              last.invokes, last.routines, kTimedFrames);
  pending.Print("with pending work", "us/frame", pendingUs.size());
  idle.Print("same objects, nothing pending", "us/frame", idleUs.size());
  std::printf("ratio pending / idle: %.2f; budget %.0f us: %s; nothing fired early: %s\n", pending.median / idle.median,
              kBudgetUs, pending.median < kBudgetUs ? "within budget" : "OVER BUDGET", ok ? "ok" : "WRONG");
  return ok ? 0 : 1;
}
