// Level frame time: a whole level played headless, built the way the game builds its engine
// (CreateGameEngine: shipped content, settings, build list, a preference store in a fresh data
// folder). The menus bring up the long-lived services, then "GamePlay" opens on level 15 (traffic,
// hazards, the HUD); once the level is in and its objective dialog has been closed through the
// automation protocol, frames of 1/60 s of game time are timed one by one. Prints the median time
// per frame over repetitions; exits non-zero when the level never gets to play (a missed budget
// only prints OVER BUDGET). Optional arguments pick another level (1-20; for other figures and for
// playing every level under the sanitizers) and the frames per repetition (longer runs for a
// profiler, so the loading does not dominate the samples).
//
// A farm mission is measured at work, not idle: its boat is tied up at the farm pier (as reaching
// it does), the autopilot's farm hand (app/FarmPilot) plays the farm until the field is being
// worked — the machine in the field, laying marks, cutting stalks — and keeps working it through
// the timed frames; its decisions are made between the timed frames. Farm levels default to 300
// frames per repetition, so the five blocks fall inside the work.

#include <epoxy/gl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/FarmPilot.h"
#include "app/GameSetup.h"
#include "bench/runtime/BenchStats.h"
#include "bench/runtime/CpuClock.h"
#include "game/activities/Sliderfilling.h"
#include "game/activities/Traffic.h"
#include "game/activities/WheetCutterManager.h"
#include "game/level/FarmLanding.h"
#include "game/level/Gameplayhud.h"
#include "game/level/levelloader.h"
#include "platform/automation/AutomationServer.h"
#include "platform/automation/FrameDriver.h"
#include "platform/net/PngEncoder.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/OffscreenContext.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Screenshot.h"
#include "platform/runtime/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScreenMetrics.h"
#include "util/PrefsKeys.h"

namespace tw::bench {
namespace {

namespace fs = std::filesystem;

constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr int kDefaultLevel = 15;
constexpr int kSettleFrames = 120;
constexpr int kDefaultTimedFrames = 600;
constexpr int kDefaultFarmTimedFrames = 300;
constexpr int kDefaultFrames = -1;  // the level's kind decides (the two above)
constexpr int kRepetitions = 5;
constexpr int kMaxWaitFrames = 60 * 60;  // a minute of game time for any one loading step
constexpr double kBudgetUs = 100.0;
constexpr int kRenderedFrames = 120;  // drawn in a row after the timing, for the renderer's figures
constexpr int kRenderWidth = 1280, kRenderHeight = 720;

// Runs frames until `done` holds, at most kMaxWaitFrames; whether it came to hold.
bool StepUntil(FrameDriver& driver, const std::function<bool()>& done) {
  for (int f = 0; f < kMaxWaitFrames; ++f) {
    if (done()) return true;
    driver.Step(1);
  }
  return done();
}

// The instance id of the objective dialog's button while the dialog shows (found through the
// HUD's own reference to the dialog, so it follows the content's layout), or null.
Json ObjectiveButton() {
  const Gameplayhud* hud = Gameplayhud::Instance();
  const GameObject* dialog = hud ? hud->Objectivedialog.Get() : nullptr;
  if (!dialog || !dialog->activeInHierarchy()) return nullptr;
  for (const Button* button : dialog->GetComponentsInChildren<Button>()) {
    if (button->isActiveAndEnabled()) return button->gameObject().GetInstanceID();
  }
  return nullptr;
}

int Fail(const std::string& what) {
  std::fprintf(stderr, "level frame bench: %s\n", what.c_str());
  return 1;
}

// Places frame `index` of four, at half its size, into a strip of them side by side.
void AddToStrip(ImageRgba& strip, const ImageRgba& frame, int index) {
  const int w = frame.width / 2, h = frame.height / 2;
  if (strip.pixels.empty()) {
    strip.width = w * 4;
    strip.height = h;
    strip.pixels.assign(static_cast<size_t>(strip.width) * h * 4, 255);
  }
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      for (int c = 0; c < 3; ++c) {
        int sum = 0;
        for (int k = 0; k < 4; ++k) {
          sum += frame.pixels[((static_cast<size_t>(y) * 2 + k / 2) * frame.width + x * 2 + k % 2) * 4 + c];
        }
        strip.pixels[(static_cast<size_t>(y) * strip.width + index * w + x) * 4 + c] = static_cast<uint8_t>(sum / 4);
      }
    }
  }
}

// The level drawn as a window draws it, where GL is available: one renderer over frames in a row
// at the reference size (what it builds once is built by the first), the farm hand still at work.
// Prints the last frame's draw calls and the medians of the renderer's CPU time per frame, the
// main thread's and the whole process's. TW_BENCH_PNG=path also writes the last frame;
// TW_BENCH_SHOTS=folder writes four frames half a second apart (sea-0.png .. sea-3.png) and the
// last moment at phone proportions (2400 x 1080, 1600 x 1200).
void PrintRenderedFrames(Engine& engine, FarmPilot* farm) {
  if (!OffscreenRenderingAvailable()) return;
  auto context = OffscreenContext::Create();
  if (!context) return;
  ScreenMetrics::Of(engine).SetSize(kRenderWidth, kRenderHeight);
  FrameStats last;
  std::vector<double> mainMs, processMs;
  int staticShadowPasses = 0;  // frames that drew the scenery's standing shadow map again
  const char* shots = std::getenv("TW_BENCH_SHOTS");
  ImageRgba strip;
  {
    GlRenderer renderer;
    RenderTarget target;
    if (!renderer.ok() || !target.Resize(kRenderWidth, kRenderHeight)) return;
    target.Bind();
    uint8_t pixel[4];
    for (int f = 0; f < kRenderedFrames; ++f) {
      if (farm) farm->Step();
      engine.Frame(kFrameSeconds);
      const double thread0 = CpuClock::Thread(), process0 = CpuClock::Process();
      last = renderer.Draw(engine, kRenderWidth, kRenderHeight);
      staticShadowPasses += last.staticShadowDrawCalls > 0 ? 1 : 0;
      glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);  // waits for the rasteriser
      mainMs.push_back((CpuClock::Thread() - thread0) * 1000.0);
      processMs.push_back((CpuClock::Process() - process0) * 1000.0);
      if (shots && f % 30 == 29) {
        ImageRgba image;
        target.ReadPixels(image);
        std::ofstream(fs::path(shots) / ("sea-" + std::to_string(f / 30) + ".png"), std::ios::binary)
            << PngEncoder::Encode(image);
        AddToStrip(strip, image, f / 30);
      }
    }
    if (const char* png = std::getenv("TW_BENCH_PNG")) {
      ImageRgba image;
      target.ReadPixels(image);
      std::ofstream(png, std::ios::binary) << PngEncoder::Encode(image);
    }
  }
  std::printf(
      "rendered frame %d x %d (%d in a row): %d draw calls (UI %d, shadow %d), %d meshes, %d culled, %d particles\n",
      kRenderWidth, kRenderHeight, kRenderedFrames, last.drawCalls, last.uiDrawCalls, last.shadowDrawCalls,
      last.meshesDrawn, last.meshesCulled, last.particles);
  std::printf("scenery's standing shadow map drawn in %d of the %d frames\n", staticShadowPasses, kRenderedFrames);
  std::printf("render CPU per frame: main thread median %.3f ms, process median %.3f ms\n",
              BenchStats::Of(mainMs).median, BenchStats::Of(processMs).median);
  if (shots) {
    std::ofstream(fs::path(shots) / "sea-strip.png", std::ios::binary) << PngEncoder::Encode(strip);
    context.reset();
    for (auto [w, h] : {std::pair{2400, 1080}, std::pair{1600, 1200}}) {
      RenderScreenshot(engine, fs::path(shots) / ("level-" + std::to_string(w) + "x" + std::to_string(h) + ".png"), w,
                       h);
    }
  }
}

int RunBench(const fs::path& dataDir, int selectedLevel, int timedFrames) {
  CommandLine cl;
  cl.headless = true;
  cl.dataDir = dataDir.string();
  std::unique_ptr<Engine> engine = CreateGameEngine(cl);
  FrameDriver driver(*engine, kFrameSeconds);
  AutomationServer server(*engine, driver);
  PreferenceStore& prefs = engine->prefs();
  // A returning player: consent answered and named, so no first-run question holds the menus.
  prefs.SetInt(PrefsKeys::kIsConsentSetted, 1);
  prefs.SetInt(PrefsKeys::kConsentValue, 1);
  prefs.SetInt(PrefsKeys::kNameEnter, 1);
  prefs.SetString(PrefsKeys::kUserName, "Bench");
  prefs.SetInt(PrefsKeys::kUnlockLevel, 20);

  // The menu scene creates the services that live through the level; the level is opened from
  // the main menu once they are up.
  if (!engine->scenes().LoadSceneNow("Menu")) return Fail("the Menu scene did not load");
  if (!StepUntil(driver, [&] { return engine->scenes().activeScene().name == "MainMenu"; })) {
    return Fail("the menus never reached MainMenu (at " + engine->scenes().activeScene().name + ")");
  }
  prefs.SetInt(PrefsKeys::kSelectedLevel, selectedLevel);
  prefs.SetInt(PrefsKeys::kEnvironmentNo, 0);
  prefs.SetInt(PrefsKeys::kSelectedVehicleNum, 0);
  engine->scenes().LoadScene("GamePlay");

  Json button;
  if (!StepUntil(driver, [&] { return !(button = ObjectiveButton()).is_null(); })) {
    return Fail("the objective dialog never showed (scene " + engine->scenes().activeScene().name + ")");
  }
  Json clicked = server.Handle({{"id", 0}, {"cmd", "click"}, {"object", button}});
  if (!clicked.value("ok", false)) return Fail("closing the objective dialog failed: " + clicked.dump());
  if (!StepUntil(driver, [&] { return Time::TimeScale() == 1.0f && ObjectiveButton().is_null(); })) {
    return Fail("the level stayed frozen after the objective dialog");
  }
  driver.Step(kSettleFrames);

  // A farm mission: to the pier and to work.
  FarmLanding* landing = engine->FindObjectOfType<FarmLanding>(true);
  std::unique_ptr<FarmPilot> farm;
  if (landing) {
    GameObject* boat = engine->FindWithTag("PlayerC");
    if (!boat) return Fail("the farm mission has no boat to tie up");
    landing->gameObject().SetActive(true);
    landing->Land(*boat);
    farm = std::make_unique<FarmPilot>(
        *engine,
        [](GameObject& control) {
          auto* b = control.GetComponent<Button>();
          return b && b->Press();
        },
        [](const std::string&) {});
    if (!StepUntil(driver, [&] {
          farm->Step();
          return farm->Working();
        })) {
      return Fail("the farm never got to work");
    }
    driver.Step(kSettleFrames);
  }
  if (timedFrames == kDefaultFrames) timedFrames = farm ? kDefaultFarmTimedFrames : kDefaultTimedFrames;
  const Sliderfilling* bar = Sliderfilling::Find();
  const float barBefore = bar ? bar->currentValue : 0.0f;
  const size_t marksBefore = engine->FindGameObjectsWithTag("mark").size();
  auto stalksCut = [&] {
    int cut = 0;
    for (const WheetCutterManager* c : engine->FindObjectsOfType<WheetCutterManager>()) cut += c->stalksCut();
    return cut;
  };
  const int cutBefore = stalksCut();

  auto* loader = engine->FindObjectOfType<levelloader>();
  GameObject* level = loader ? loader->levelInstance() : nullptr;
  const size_t objects = engine->AllObjects().size();
  const size_t traffic = engine->FindObjectsOfType<Traffic>().size();

  std::vector<double> frameUs, blockUs;
  frameUs.reserve(static_cast<size_t>(kRepetitions) * timedFrames);
  for (int r = 0; r < kRepetitions; ++r) {
    double block = 0.0;
    for (int f = 0; f < timedFrames; ++f) {
      if (farm) farm->Step();
      const double us = MicrosecondsOf([&] { driver.Step(1); });
      frameUs.push_back(us);
      block += us;
    }
    blockUs.push_back(block / timedFrames);
  }

  const Gameplayhud* hud = Gameplayhud::Instance();
  std::printf("Level frame: \"GamePlay\" level %d (%s) in %s, %zu live objects, %zu traffic drivers\n", selectedLevel,
              level ? level->name().c_str() : "no level copy", engine->scenes().activeScene().name.c_str(), objects,
              traffic);
  std::printf("after timing: frame %lld, time scale %.2f, wins %d, fails %d\n",
              static_cast<long long>(engine->time().frameCount), Time::TimeScale(), hud ? hud->winsReported() : -1,
              hud ? hud->failsReported() : -1);
  if (farm) {
    std::printf(
        "farm at work through the timing: %s; field bar %.1f -> %.1f of %.0f, marks %zu -> %zu, stalks cut %d -> %d\n",
        farm->Working() ? "yes" : "no (the work ended within the timed frames)", barBefore,
        bar ? bar->currentValue : 0.0f, bar ? bar->MaxValue : 0.0f, marksBefore,
        engine->FindGameObjectsWithTag("mark").size(), cutBefore, stalksCut());
  }
  const BenchStats blocks = BenchStats::Of(blockUs);
  const BenchStats frames = BenchStats::Of(frameUs);
  const std::string blockLabel = "mean of each block of " + std::to_string(timedFrames) + " frames";
  blocks.Print(blockLabel.c_str(), "us/frame", blockUs.size());
  std::printf("%-34s median %9.3f us  (min %9.3f, max %9.3f) over %zu frames\n", "single frames", frames.median,
              frames.min, frames.max, frameUs.size());
  std::printf("budget %.0f us/frame (median of the blocks): %s\n", kBudgetUs,
              blocks.median < kBudgetUs ? "within budget" : "OVER BUDGET");
  PrintRenderedFrames(*engine, farm.get());
  engine->Shutdown();
  if (!level) return Fail("level " + std::to_string(selectedLevel) + " has no level copy");
  return 0;
}

}  // namespace
}  // namespace tw::bench

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  const int level = argc > 1 ? std::atoi(argv[1]) : tw::bench::kDefaultLevel;
  const int frames = argc > 2 ? std::atoi(argv[2]) : tw::bench::kDefaultFrames;
  if (level < 1 || level > 20 || (frames < 1 && frames != tw::bench::kDefaultFrames) || argc > 3) {
    std::fprintf(stderr, "usage: %s [level 1-20 [frames per repetition]]\n", argv[0]);
    return 2;
  }
  const fs::path dataDir = fs::temp_directory_path() / ("tw_level_frame_bench_" + std::to_string(::getpid()));
  fs::remove_all(dataDir);
  const int rc = tw::bench::RunBench(dataDir, level, frames);
  std::error_code ignored;
  fs::remove_all(dataDir, ignored);
  return rc;
}
