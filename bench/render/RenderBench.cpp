// Frame cost at 1280 x 720 offscreen for a harbour of ~200 models with UI (the CPU column is the
// main thread's; process_cpu_ms adds the rasteriser's threads; gpu_ms_median is a timer query's
// reading around each frame's commands), and the time to the first rendered frame. Set
// TW_BENCH_PNG=path to also write the benchmarked frame.
#include <benchmark/benchmark.h>

#include <epoxy/gl.h>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "bench/runtime/CpuClock.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/OffscreenContext.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Screenshot.h"
#include "platform/runtime/Engine.h"
#include "platform/ui/ScreenMetrics.h"

namespace tw {
namespace {

// Builds the benchmark scene as JSON with fixed values throughout, so each run draws the same
// harbour and figures from different builds can be compared. Changing an object here shifts the
// draw call and triangle counters too.
Json HarbourScene() {
  Json objects = Json::array();
  objects.push_back(Json::parse(R"({"name": "Camera", "position": [0, 9, -24], "rotation": [16, 0, 0],
    "components": [{"type": "Camera", "fields": {"fieldOfView": 55}}, {"type": "Skybox", "fields": {"preset": "day"}}]})"));
  objects.push_back(Json::parse(R"({"name": "Water", "scale": [12, 1, 12], "components": [
    {"type": "MeshFilter", "fields": {"primitive": "plane"}},
    {"type": "MeshRenderer", "fields": {"color": "#2A7FB8", "smoothness": 0.7}}]})"));
  const char* models[] = {"boat_speed", "boat_fishing", "boat_sail", "boat_traffic", "buoy", "rock", "crate", "barrel"};
  // The grid has 14 x 15 = 210 slots but stops at 196 models. The break leaves just the inner
  // loop, so further rows would end at once. With 15 models a row, 13 rows hold 195 and the last
  // row holds one, n = 195 at x = -42, z = 91.
  int n = 0;
  for (int z = 0; z < 14; ++z) {
    for (int x = -7; x <= 7; ++x) {
      if (n >= 196) break;
      // Appended rather than "M" + number: GCC 12's -Wrestrict misreads that concatenation when inlined.
      std::string name = "M";
      name += std::to_string(n);
      // The turn of 37 degrees per model varies the headings without a random source: n = 10 gives
      // 370 % 360 = 10 degrees. The modulus 8 must match the length of the models array.
      Json o = {{"name", name},
                {"position", {x * 6.0, 0.0, z * 7.0}},
                {"rotation", {0.0, (n * 37) % 360, 0.0}},
                {"components", Json::array({{{"type", "MeshRenderer"}, {"fields", {{"model", models[n % 8]}}}}})}};
      objects.push_back(o);
      ++n;
    }
  }
  objects.push_back(Json::parse(
      R"({"name": "Island", "position": [30, 0, 80], "components": [{"type": "MeshRenderer", "fields": {"model": "island"}}]})"));
  objects.push_back(Json::parse(
      R"({"name": "Pier", "position": [-12, 0, 4], "components": [{"type": "MeshRenderer", "fields": {"model": "pier"}}]})"));
  objects.push_back(Json::parse(
      R"({"name": "Spray", "position": [0, 0.3, -2], "components": [{"type": "ParticleSystem", "fields": {"preset": "spray"}}]})"));
  objects.push_back(Json::parse(R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Top", "components": [{"type": "RectTransform", "fields": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 90]}},
                                   {"type": "Image", "fields": {"color": [0.05, 0.1, 0.2, 0.6]}}],
     "children": [{"name": "Coins", "components": [{"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0.5, 1], "pivot": [0, 0.5], "anchoredPosition": [30, 0], "sizeDelta": [0, 0]}},
                   {"type": "Text", "fields": {"text": "Coins <color=#FFD23A><b>1,250</b></color>", "fontSize": 44, "alignment": 3}}]},
                  {"name": "Timer", "components": [{"type": "RectTransform", "fields": {"anchorMin": [1, 0.5], "anchorMax": [1, 0.5], "pivot": [1, 0.5], "anchoredPosition": [-30, 0], "sizeDelta": [70, 70]}},
                   {"type": "Image", "fields": {"sprite": "circle", "type": 3, "fillMethod": 4, "fillAmount": 0.65, "color": "#FFD23A"}}]}]},
    {"name": "Cast", "components": [{"type": "RectTransform", "fields": {"anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0], "anchoredPosition": [0, 40], "sizeDelta": [320, 96]}},
                                    {"type": "Image", "fields": {"sprite": "rounded", "color": "#F28C28"}}, {"type": "Button"}],
     "children": [{"name": "Label", "components": [{"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
                  {"type": "Text", "fields": {"text": "CAST", "fontSize": 48, "fontStyle": 1, "alignment": 4}}]}]},
    {"name": "Power", "components": [{"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "anchoredPosition": [40, 60], "sizeDelta": [360, 40]}},
                                     {"type": "Slider", "fields": {"value": 0.4}}]}]})"));
  return Json{{"objects", objects}};
}

// The benchmark library may call this more than once while it looks for an iteration count that
// fills the minimum time. Each call starts again from a new context, engine and renderer, so
// first_frame_ms belongs to the call being reported.
void BM_HarbourFrame1280x720(benchmark::State& state) {
  // Started before the context exists, so the first-frame time covers context creation, scene
  // building and loading, renderer set-up and the first draw.
  auto t0 = std::chrono::steady_clock::now();
  auto context = OffscreenContext::Create();
  if (!context) {
    state.SkipWithError("no offscreen GL context");
    return;
  }
  Engine engine;
  engine.scenes().LoadSceneFromJson("Harbour", HarbourScene());
  engine.Frame(1.0 / 60);
  // Made after the context, which must exist before GL calls and, being declared earlier, outlives
  // the renderer and the target.
  GlRenderer renderer;
  RenderTarget target;
  target.Resize(1280, 720);
  target.Bind();
  uint8_t px[4];
  const FrameStats first = renderer.Draw(engine, 1280, 720);
  glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);  // waits for the GPU
  double firstMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  FrameStats stats;
  // Read after the first frame, which keeps the start-up cost out of process_cpu_ms.
  const double process0 = bench::CpuClock::Process();
  int staticShadowPasses = 0;  // timed frames that drew the scenery's standing shadow map again
  // The GPU's own time for each frame's commands, where the context has timer queries (desktop GL).
  GLuint timer = 0;
  // epoxy reports 3.3 as 33, the desktop version that made timer queries core. Otherwise timer
  // stays 0, which is never a generated query name, so it doubles as the "no timing" flag below.
  if (epoxy_is_desktop_gl() && epoxy_gl_version() >= 33) glGenQueries(1, &timer);
  std::vector<double> gpuMs;
  for (auto _ : state) {
    engine.Frame(1.0 / 60);
    // The query brackets the draw alone; the engine's update and the readback stay outside it,
    // though the loop's own time includes both.
    if (timer) glBeginQuery(GL_TIME_ELAPSED, timer);
    stats = renderer.Draw(engine, 1280, 720);
    if (timer) glEndQuery(GL_TIME_ELAPSED);
    // Counts frames, not calls: a frame with three static shadow draw calls adds 1.
    staticShadowPasses += stats.staticShadowDrawCalls > 0 ? 1 : 0;
    // Waiting here in every iteration stops frames from queueing up and charges each one with its
    // own GPU work.
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
    if (timer) {
      GLuint64 ns = 0;
      // Blocks until the result is ready. The single query object is reused, so its value must be
      // fetched before the next frame begins it again.
      glGetQueryObjectui64v(timer, GL_QUERY_RESULT, &ns);
      gpuMs.push_back(static_cast<double>(ns) * 1e-6);
    }
  }
  if (timer) {
    glDeleteQueries(1, &timer);
    // Puts the median in place without a full sort. For an even count it is the upper middle
    // value: 10 samples give index 5, the sixth smallest.
    std::nth_element(gpuMs.begin(), gpuMs.begin() + static_cast<std::ptrdiff_t>(gpuMs.size() / 2), gpuMs.end());
    if (!gpuMs.empty()) state.counters["gpu_ms_median"] = gpuMs[gpuMs.size() / 2];
  }
  state.counters["static_shadow_passes"] = staticShadowPasses;
  state.counters["first_static_shadow_draw_calls"] = first.staticShadowDrawCalls;
  // CPU seconds become milliseconds per iteration: 0.9 s over 300 iterations gives 3 ms. The max
  // avoids a division by zero.
  state.counters["process_cpu_ms"] =
      (bench::CpuClock::Process() - process0) * 1000.0 / static_cast<double>(std::max<int64_t>(1, state.iterations()));
  // These four counts come from the last timed frame; they are neither sums nor averages.
  state.counters["draw_calls"] = stats.drawCalls;
  state.counters["shadow_draw_calls"] = stats.shadowDrawCalls;
  state.counters["triangles"] = stats.triangles;
  state.counters["meshes"] = stats.meshesDrawn;
  state.counters["first_frame_ms"] = firstMs;
  state.SetLabel(renderer.description());
  // Runs after the measurements, so rendering and writing the image affects none of the figures.
  if (const char* png = std::getenv("TW_BENCH_PNG")) RenderScreenshot(engine, png, 1280, 720);
}
BENCHMARK(BM_HarbourFrame1280x720)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
}  // namespace tw

// Defines main, so it has to stand outside the namespaces.
BENCHMARK_MAIN();
