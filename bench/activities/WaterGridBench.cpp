// The water grid: an n x n vertex grid (vertex i = z * n + x at (x, 0, z)) rolled every frame by
// TI_Waves inside the engine, against the same rule written as a plain loop over an array, in the
// same run. Each frame reads the vertex array, sets every interior vertex (0 < x, z < n - 1) to
// y = 0.2 sin(p) cos(0.1 p) with p = dt + i + iterator, writes the array back and recomputes the
// bounds; iterator then advances by 0.05. Prints the median time per frame over repetitions, the
// sum of all heights after the last frame and the ratio engine / plain; exits non-zero when a sum
// is off (a missed budget only prints OVER BUDGET).

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench/runtime/BenchStats.h"
#include "game/activities/TI_Waves.h"
#include "platform/math/Bounds.h"
#include "platform/render/MeshFilter.h"
#include "platform/runtime/Engine.h"

namespace tw::bench {
namespace {

constexpr int kWarmupFrames = 20;
constexpr int kTimedFrames = 1000;
constexpr int kRepetitions = 9;
constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr double kAmplitude = 0.2;
constexpr double kEnvelope = 0.1;
constexpr double kPhaseStep = 0.05;
constexpr double kSumTolerance = 0.0001;
constexpr double kBudgetRatio = 1.5;

// One grid size and the sum of heights its 1,020 frames must leave.
struct GridCase {
  int n;
  double expectedSum;
};
constexpr GridCase kCases[] = {{11, -0.3694}, {101, -0.2712}};

std::vector<Vector3> Grid(int n) {
  std::vector<Vector3> v;
  v.reserve(static_cast<size_t>(n) * n);
  for (int z = 0; z < n; ++z) {
    for (int x = 0; x < n; ++x) v.push_back({static_cast<float>(x), 0.0f, static_cast<float>(z)});
  }
  return v;
}

// Two triangles per quad, so the mesh is a real drawable grid.
std::vector<uint32_t> Triangles(int n) {
  std::vector<uint32_t> t;
  t.reserve(static_cast<size_t>(n - 1) * (n - 1) * 6);
  for (int z = 0; z + 1 < n; ++z) {
    for (int x = 0; x + 1 < n; ++x) {
      const auto a = static_cast<uint32_t>(z * n + x);
      const auto row = static_cast<uint32_t>(n);
      t.insert(t.end(), {a, a + row, a + row + 1, a, a + row + 1, a + 1});
    }
  }
  return t;
}

double SumOfHeights(const std::vector<Vector3>& v) {
  double s = 0.0;
  for (const Vector3& p : v) s += p.y;
  return s;
}

struct Run {
  double usPerFrame;
  double sum;  // of all heights after the last frame
};

Run EngineRun(int n) {
  Engine engine;
  GameObject* water = engine.CreateGameObject("Water");
  auto* filter = water->AddComponent<MeshFilter>();
  auto mesh = std::make_shared<Mesh>(Grid(n), Triangles(n));
  filter->SetMesh(mesh);
  auto* waves = water->AddComponent<TI_Waves>();
  waves->gridSize = n;
  for (int f = 0; f < kWarmupFrames; ++f) engine.Frame(kFrameSeconds);
  const double us = MicrosecondsOf([&] {
    for (int f = 0; f < kTimedFrames; ++f) engine.Frame(kFrameSeconds);
  });
  return {us / kTimedFrames, SumOfHeights(mesh->vertices())};
}

// The rule with no engine and none of the component's code: the interior is walked by row and
// column, each height is set outright, and the bounds are rebuilt over the whole array.
Run PlainRun(int n) {
  std::vector<Vector3> stored = Grid(n);
  double iterator = 0.0;
  Bounds bounds;
  auto frame = [&] {
    std::vector<Vector3> v = stored;
    for (int z = 1; z < n - 1; ++z) {
      for (int x = 1; x < n - 1; ++x) {
        const int i = z * n + x;
        const double p = kFrameSeconds + i + iterator;
        v[i].y = static_cast<float>(kAmplitude * std::sin(p) * std::cos(kEnvelope * p));
      }
    }
    Vector3 lo = v.front(), hi = v.front();
    for (const Vector3& p : v) {
      lo = Vector3::Min(lo, p);
      hi = Vector3::Max(hi, p);
    }
    bounds.SetMinMax(lo, hi);
    stored = std::move(v);
    iterator += kPhaseStep;
  };
  for (int f = 0; f < kWarmupFrames; ++f) frame();
  const double us = MicrosecondsOf([&] {
    for (int f = 0; f < kTimedFrames; ++f) frame();
  });
  // Read the bounds so the optimiser keeps their computation.
  if (bounds.max().y < bounds.min().y) std::printf("bounds inverted\n");
  return {us / kTimedFrames, SumOfHeights(stored)};
}

bool SumMatches(double sum, double expected) { return std::abs(sum - expected) <= kSumTolerance; }

}  // namespace
}  // namespace tw::bench

int main() {
  using namespace tw::bench;
  bool allSumsOk = true;
  std::printf("Water grid: %d warm-up + %d timed frames, dt = 1/60 s\n", kWarmupFrames, kTimedFrames);
  for (const GridCase& c : kCases) {
    std::vector<double> engineUs, plainUs;
    double engineSum = 0.0, plainSum = 0.0;
    bool sumsOk = true;
    // Alternating the two sides keeps drifts of the machine out of the ratio.
    for (int r = 0; r < kRepetitions; ++r) {
      const Run e = EngineRun(c.n);
      const Run p = PlainRun(c.n);
      engineUs.push_back(e.usPerFrame);
      plainUs.push_back(p.usPerFrame);
      engineSum = e.sum;
      plainSum = p.sum;
      sumsOk = sumsOk && SumMatches(e.sum, c.expectedSum) && SumMatches(p.sum, c.expectedSum);
    }
    const BenchStats engine = BenchStats::Of(engineUs);
    const BenchStats plain = BenchStats::Of(plainUs);
    std::printf("n = %d (%d vertices)\n", c.n, c.n * c.n);
    engine.Print("  engine (TI_Waves on a mesh)", "us/frame", engineUs.size());
    plain.Print("  plain loop over an array", "us/frame", plainUs.size());
    std::printf("  sum of heights: engine %.4f, plain %.4f, expected %.4f +- %.4f: %s\n", engineSum, plainSum,
                c.expectedSum, kSumTolerance, sumsOk ? "ok" : "MISMATCH");
    const double ratio = engine.median / plain.median;
    std::printf("  ratio engine / plain: %.2f (budget %.1f): %s\n", ratio, kBudgetRatio,
                ratio <= kBudgetRatio ? "within budget" : "OVER BUDGET");
    allSumsOk = allSumsOk && sumsOk;
  }
  return allSumsOk ? 0 : 1;
}
