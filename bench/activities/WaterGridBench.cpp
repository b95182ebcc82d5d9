// W2, the water grid: an n x n vertex grid (vertex i = z * n + x at (x, 0, z)) rolled every frame
// by TI_Waves inside the engine, against the same rule as a plain loop over an array, in the same
// run. Prints the median time per frame over repetitions, the sum of all heights after the last
// frame (-0.3694 for n = 11, -0.2712 for n = 101) and the ratio engine / plain.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "game/activities/TI_Waves.h"
#include "platform/render/MeshFilter.h"
#include "platform/runtime/Engine.h"

namespace {

constexpr int kWarmup = 20;
constexpr int kTimed = 1000;
constexpr int kRepetitions = 7;
constexpr double kDt = 1.0 / 60.0;

using Clock = std::chrono::steady_clock;

std::vector<tw::Vector3> Grid(int n) {
  std::vector<tw::Vector3> v;
  v.reserve(static_cast<size_t>(n) * n);
  for (int z = 0; z < n; ++z) {
    for (int x = 0; x < n; ++x) v.push_back({static_cast<float>(x), 0.0f, static_cast<float>(z)});
  }
  return v;
}

// Two triangles per quad, so the mesh is a real drawable grid.
std::vector<uint32_t> Triangles(int n) {
  std::vector<uint32_t> t;
  for (int z = 0; z + 1 < n; ++z) {
    for (int x = 0; x + 1 < n; ++x) {
      uint32_t a = z * n + x;
      t.insert(t.end(), {a, a + n, a + n + 1, a, a + n + 1, a + 1});
    }
  }
  return t;
}

double SumOfHeights(const std::vector<tw::Vector3>& v) {
  double s = 0.0;
  for (const tw::Vector3& p : v) s += p.y;
  return s;
}

struct Run {
  double usPerFrame;
  double sum;
};

Run EngineRun(int n) {
  tw::Engine engine;
  tw::GameObject* water = engine.CreateGameObject("Water");
  auto* filter = water->AddComponent<tw::MeshFilter>();
  auto mesh = std::make_shared<tw::Mesh>(Grid(n), Triangles(n));
  filter->SetMesh(mesh);
  auto* waves = water->AddComponent<tw::TI_Waves>();
  waves->gridSize = n;
  for (int i = 0; i < kWarmup; ++i) engine.Frame(kDt);
  auto start = Clock::now();
  for (int i = 0; i < kTimed; ++i) engine.Frame(kDt);
  double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
  return {us / kTimed, SumOfHeights(mesh->vertices())};
}

// The same rule with no engine: read the array, move the interior, write it back, rebuild bounds.
Run PlainRun(int n) {
  std::vector<tw::Vector3> stored = Grid(n);
  std::vector<tw::Vector3> lastDy(stored.size());
  double iterator = 0.0;
  tw::Vector3 boundsMin, boundsMax;
  auto frame = [&] {
    std::vector<tw::Vector3> v = stored;
    const int count = static_cast<int>(v.size());
    for (int a = 0; a < count; ++a) {
      if (tw::TI_Waves::IsInterior(a, n)) {
        const double p = static_cast<double>(static_cast<float>(kDt)) + static_cast<float>(a) + iterator;
        const float h = tw::TI_Waves::WaveHeight(0.2f, 0.1f, p);
        v[a].y += h - lastDy[a].y;
        lastDy[a].y = h;
      } else {
        lastDy[a] = tw::Vector3::zero();
      }
    }
    boundsMin = boundsMax = v.front();
    for (const tw::Vector3& p : v) {
      boundsMin = tw::Vector3::Min(boundsMin, p);
      boundsMax = tw::Vector3::Max(boundsMax, p);
    }
    stored = std::move(v);
    iterator += 0.05f;
  };
  for (int i = 0; i < kWarmup; ++i) frame();
  auto start = Clock::now();
  for (int i = 0; i < kTimed; ++i) frame();
  double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
  if (boundsMax.y < boundsMin.y) std::printf("bounds inverted\n");
  return {us / kTimed, SumOfHeights(stored)};
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : 0.5 * (v[v.size() / 2 - 1] + v[v.size() / 2]);
}

}  // namespace

int main() {
  for (int n : {11, 101}) {
    std::vector<double> engineUs, plainUs;
    double engineSum = 0.0, plainSum = 0.0;
    for (int r = 0; r < kRepetitions; ++r) {
      Run e = EngineRun(n);
      Run p = PlainRun(n);
      engineUs.push_back(e.usPerFrame);
      plainUs.push_back(p.usPerFrame);
      engineSum = e.sum;
      plainSum = p.sum;
    }
    double e = Median(engineUs), p = Median(plainUs);
    std::printf("W2 n=%-3d engine TI_Waves: median %9.3f us/frame  sum of heights %.4f\n", n, e, engineSum);
    std::printf("W2 n=%-3d plain loop:      median %9.3f us/frame  sum of heights %.4f\n", n, p, plainSum);
    std::printf("W2 n=%-3d ratio engine / plain: %.2f (budget 1.5) over %d repetitions of %d frames\n", n, e / p,
                kRepetitions, kTimed);
  }
  return 0;
}
