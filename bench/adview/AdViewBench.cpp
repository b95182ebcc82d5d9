// The ad SDKs' screens in a rendered frame. Level 1 is played headless the way the game builds
// its engine, and each frame is stepped and drawn offscreen at 1280 x 720 (the renderer the window
// uses, without the swap), in alternating blocks: the plain level, the level paused (time scale 0,
// the same standing-still world an ad leaves behind), an interstitial's overlay, and two banners
// (AdMob's dual mode, top left and top right). A frame is timed from its step to a pixel read back
// (the GPU has finished it). Then the time from an ad request (the load) to its overlay drawn on
// screen, with the development ad server answering at once (latency 0), frames paced at 60 Hz of
// wall time as in the window: with the SDKs' own load latency at 0 and at their default.
// Prints medians; TW_BENCH_PNG_DIR=folder also writes one frame of each state. Exits non-zero when
// a state never comes (no ad, no level).

#include <epoxy/gl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/GameSetup.h"
#include "bench/runtime/BenchStats.h"
#include "game/level/Gameplayhud.h"
#include "platform/adview/AdView.h"
#include "platform/automation/AutomationServer.h"
#include "platform/automation/FrameDriver.h"
#include "platform/net/AdServer.h"
#include "platform/net/PngEncoder.h"
#include "platform/net/WebService.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/OffscreenContext.h"
#include "platform/sdk/AdSdks.h"
#include "platform/sdk/ConsentForm.h"
#include "platform/sdk/ConsentInformation.h"
#include "platform/sdk/admob/SimulatedAdmob.h"
#include "platform/sdk/max/SimulatedMax.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScreenMetrics.h"
#include "util/PrefsKeys.h"

namespace tw::bench {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kWidth = 1280, kHeight = 720;
constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr int kBlockFrames = 40;
constexpr int kRepetitions = 21;
constexpr int kLatencyRuns = 15;
constexpr int kMaxWaitFrames = 60 * 60;
constexpr const char* kInterstitial = "ca-app-pub-3940256099942544/1033173712";
constexpr const char* kBanner = "ca-app-pub-3940256099942544/6300978111";
constexpr const char* kMaxInterstitial = "max-interstitial-dev";

double MsSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

int Fail(const std::string& what) {
  std::fprintf(stderr, "ad view bench: %s\n", what.c_str());
  return 1;
}

// An offscreen 1280 x 720 target with the renderer the window uses.
struct Target {
  GlRenderer renderer;
  GLuint fbo = 0, rb[2] = {0, 0};
  Target() {
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glGenRenderbuffers(2, rb);
    glBindRenderbuffer(GL_RENDERBUFFER, rb[0]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kWidth, kHeight);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, rb[0]);
    glBindRenderbuffer(GL_RENDERBUFFER, rb[1]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, kWidth, kHeight);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, rb[1]);
  }
  ~Target() {
    glDeleteRenderbuffers(2, rb);
    glDeleteFramebuffers(1, &fbo);
  }
  void Draw(Engine& engine) {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    renderer.Draw(engine, kWidth, kHeight);
    uint8_t px[4];
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);  // waits for the GPU
  }
  // Writes the frame drawn last as a PNG (read back from this target, so no other context is made).
  void Save(const fs::path& file) const {
    ImageRgba image;
    image.width = kWidth;
    image.height = kHeight;
    image.pixels.resize(static_cast<size_t>(kWidth) * kHeight * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    // GL rows go bottom up, PNG rows top down.
    const size_t row = static_cast<size_t>(kWidth) * 4;
    for (int y = 0; y < kHeight / 2; ++y)
      std::swap_ranges(image.pixels.begin() + y * row, image.pixels.begin() + (y + 1) * row,
                       image.pixels.begin() + (kHeight - 1 - y) * row);
    std::ofstream(file, std::ios::binary) << PngEncoder::Encode(image);
  }
};

class Bench {
 public:
  Bench(Engine& engine, FrameDriver& driver, Target& target) : engine_(engine), driver_(driver), target_(target) {}

  bool StepUntil(const std::function<bool()>& done) {
    for (int f = 0; f < kMaxWaitFrames; ++f) {
      if (done()) return true;
      driver_.Step(1);
      std::this_thread::sleep_for(std::chrono::microseconds(200));  // the loopback server's turn
    }
    return done();
  }
  // One block of stepped and drawn frames; microseconds per frame, step and draw apart.
  void Block(std::vector<double>& frames, std::vector<double>& steps, std::vector<double>& draws) {
    for (int f = 0; f < kBlockFrames; ++f) {
      const auto t0 = Clock::now();
      driver_.Step(1);
      const auto t1 = Clock::now();
      target_.Draw(engine_);
      const auto t2 = Clock::now();
      steps.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
      draws.push_back(std::chrono::duration<double, std::micro>(t2 - t1).count());
      frames.push_back(std::chrono::duration<double, std::micro>(t2 - t0).count());
    }
  }
  // A frame at a 60 Hz pace of wall time: the SDKs' clock follows the wall, as in the window.
  void PacedFrame() {
    const auto start = Clock::now();
    engine_.Frame(std::chrono::duration<double>(start - lastPaced_).count());
    lastPaced_ = start;
    target_.Draw(engine_);
    std::this_thread::sleep_until(start + std::chrono::microseconds(16667));
  }
  void StartPacing() { lastPaced_ = Clock::now() - std::chrono::microseconds(16667); }

 private:
  Engine& engine_;
  FrameDriver& driver_;
  Target& target_;
  Clock::time_point lastPaced_;
};

// The objective dialog's button while it shows, else null.
Json ObjectiveButton() {
  const Gameplayhud* hud = Gameplayhud::Instance();
  const GameObject* dialog = hud ? hud->Objectivedialog.Get() : nullptr;
  if (!dialog || !dialog->activeInHierarchy()) return nullptr;
  for (const Button* button : dialog->GetComponentsInChildren<Button>()) {
    if (button->isActiveAndEnabled()) return button->gameObject().GetInstanceID();
  }
  return nullptr;
}

struct State {
  explicit State(const char* n) : name(n) {}
  const char* name;
  std::vector<double> frames, steps, draws;
};

int RunBench(const fs::path& dataDir) {
  auto context = OffscreenContext::Create();
  if (!context) return Fail("no offscreen GL context");
  CommandLine cl;
  cl.headless = true;
  cl.dataDir = dataDir.string();
  std::unique_ptr<Engine> engine = CreateGameEngine(cl);
  engine->settings().Set("net.reachable", true);
  engine->settings().Set("adServer.latencyMs", 0);
  ScreenMetrics::Of(*engine).SetSize(kWidth, kHeight);
  FrameDriver driver(*engine, kFrameSeconds);
  AutomationServer server(*engine, driver);
  Target target;
  Bench bench(*engine, driver, target);
  PreferenceStore& prefs = engine->prefs();
  prefs.SetInt(PrefsKeys::kIsConsentSetted, 1);
  prefs.SetInt(PrefsKeys::kConsentValue, 1);
  prefs.SetInt(PrefsKeys::kNameEnter, 1);
  prefs.SetString(PrefsKeys::kUserName, "Bench");

  if (!engine->scenes().LoadSceneNow("Menu")) return Fail("the Menu scene did not load");
  if (!bench.StepUntil([&] { return engine->scenes().activeScene().name == "MainMenu"; }))
    return Fail("the menus never reached MainMenu");
  prefs.SetInt(PrefsKeys::kSelectedLevel, 1);
  prefs.SetInt(PrefsKeys::kEnvironmentNo, 0);
  prefs.SetInt(PrefsKeys::kSelectedVehicleNum, 0);
  engine->scenes().LoadScene("GamePlay");
  Json button;
  if (!bench.StepUntil([&] { return !(button = ObjectiveButton()).is_null(); }))
    return Fail("the objective dialog never showed");
  server.Handle({{"id", 0}, {"cmd", "click"}, {"object", button}});
  if (!bench.StepUntil([&] { return Time::TimeScale() == 1.0f && ObjectiveButton().is_null(); }))
    return Fail("the level stayed frozen");
  driver.Step(60);
  // The device settings may have asked for a lower resolution; the frames here are 1280 x 720.
  std::printf("screen as the game set it: %d x %d; drawn at %d x %d\n", ScreenMetrics::Of(*engine).width(),
              ScreenMetrics::Of(*engine).height(), kWidth, kHeight);
  ScreenMetrics::Of(*engine).SetSize(kWidth, kHeight);

  // The SDKs, as the adapters would bring them up.
  engine->GetService<WebService>().adServer()->SetSettings(AdServerSettings{});
  AdSdks& sdks = AdSdks::Of(*engine);
  AdmobSdk& admob = sdks.admob();
  SimulatedAdmob& simAdmob = *sdks.simulatedAdmob();
  SimulatedAdmob::Config ac = simAdmob.config();
  ac.displaySeconds = 0;
  ac.loadLatency = 0;
  ac.initLatency = 0;
  simAdmob.SetConfig(ac);
  admob.SetRaiseAdEventsOnMainThread(true);
  bool initialised = false;
  admob.Initialize([&](const AdmobInitializationStatus*) { initialised = true; });
  if (!bench.StepUntil([&] { return initialised; })) return Fail("AdMob never initialised");
  MaxSdk& max = sdks.max();
  SimulatedMax& simMax = *sdks.simulatedMax();
  SimulatedMax::Config mc = simMax.config();
  mc.displaySeconds = 0;
  mc.loadLatency = 0;
  mc.initLatency = 0;
  simMax.SetConfig(mc);
  max.SetSdkKey(engine->settings().GetString("ads.max.sdkKey"));
  max.InitializeSdk();
  if (!bench.StepUntil([&] { return max.IsInitialized(); })) return Fail("MAX never initialised");
  AdView& view = AdView::Of(*engine);

  auto loadInterstitial = [&]() -> std::shared_ptr<AdmobInterstitialAd> {
    std::shared_ptr<AdmobInterstitialAd> ad;
    bool done = false;
    admob.LoadInterstitialAd(kInterstitial, {}, [&](std::shared_ptr<AdmobInterstitialAd> a, const AdmobAdError*) {
      ad = std::move(a);
      done = true;
    });
    bench.StepUntil([&] { return done; });
    return ad;
  };
  auto right = admob.CreateBannerView(kBanner, AdmobAdSize::Banner(), AdmobAdPosition::TopRight);
  auto left = admob.CreateBannerView(kBanner, AdmobAdSize::Banner(), AdmobAdPosition::TopLeft);
  right->LoadAd({});
  left->LoadAd({});
  if (!bench.StepUntil([&] { return view.banners().placed().size() == 2; })) return Fail("the banners never showed");
  const Rect bannerRect = view.banners().placed()[0].rect;
  right->Hide();
  left->Hide();
  driver.Step(2);

  const char* pngDir = std::getenv("TW_BENCH_PNG_DIR");
  State states[] = {State("plain level"), State("level paused (time scale 0)"), State("interstitial overlay"),
                    State("two banners")};
  for (int r = 0; r < kRepetitions; ++r) {
    bench.Block(states[0].frames, states[0].steps, states[0].draws);
    if (r == 0 && pngDir) target.Save(fs::path(pngDir) / "plain.png");

    Time::SetTimeScale(0.0f);
    driver.Step(1);
    bench.Block(states[1].frames, states[1].steps, states[1].draws);
    Time::SetTimeScale(1.0f);

    std::shared_ptr<AdmobInterstitialAd> ad = loadInterstitial();
    if (!ad) return Fail("no interstitial loaded");
    ad->Show();
    if (!bench.StepUntil([&] { return view.topFullScreenAd() != nullptr; })) return Fail("no overlay");
    bench.Block(states[2].frames, states[2].steps, states[2].draws);
    if (r == 0 && pngDir) {
      target.Save(fs::path(pngDir) / "interstitial.png");
      bench.StepUntil([&] { return view.topFullScreenAd()->closeButtonShown(); });
      target.Draw(*engine);
      target.Save(fs::path(pngDir) / "interstitial_closable.png");
    }
    simAdmob.CloseShownAd();
    if (!bench.StepUntil([&] { return view.topFullScreenAd() == nullptr; })) return Fail("the overlay stayed");

    right->Show();
    left->Show();
    if (!bench.StepUntil([&] { return view.banners().placed().size() == 2; })) return Fail("no banners");
    bench.Block(states[3].frames, states[3].steps, states[3].draws);
    if (r == 0 && pngDir) target.Save(fs::path(pngDir) / "banners.png");
    right->Hide();
    left->Hide();
    driver.Step(2);
  }

  std::printf("Ad view frame: level 1 of \"GamePlay\" drawn offscreen at %d x %d, %d x %d frames per state\n", kWidth,
              kHeight, kRepetitions, kBlockFrames);
  std::printf("banners: 2 x %.0f x %.0f px (320 x 50 dp at %.0f dpi)\n", bannerRect.width, bannerRect.height,
              ScreenMetrics::Of(*engine).dpi());
  const double plain = BenchStats::Of(states[0].frames).median;
  const double paused = BenchStats::Of(states[1].frames).median;
  for (const State& s : states) {
    const double frame = BenchStats::Of(s.frames).median;
    std::printf("%-30s frame %8.1f us (step %7.1f, draw %8.1f)   vs plain %+7.1f us (x%.3f)   vs paused %+7.1f us\n",
                s.name, frame, BenchStats::Of(s.steps).median, BenchStats::Of(s.draws).median, frame - plain,
                frame / plain, frame - paused);
  }

  if (pngDir) {
    // The other screens, for a look: the mediation debugger and the consent form.
    max.ShowMediationDebugger();
    driver.Step(2);
    target.Draw(*engine);
    target.Save(fs::path(pngDir) / "debugger.png");
    simMax.HideMediationDebugger();
    ConsentInformation& consent = ConsentInformation::Of(*engine);
    consent.SetRegionStatus(ConsentStatus::Required);
    consent.Update({}, nullptr);
    bench.StepUntil([&] { return consent.status() == ConsentStatus::Required; });
    ConsentForm::LoadAndShowConsentFormIfRequired(*engine, nullptr);
    bench.StepUntil([&] { return view.consentForm().shown(); });
    target.Draw(*engine);
    target.Save(fs::path(pngDir) / "consent.png");
    consent.AnswerForm(true);
    driver.Step(2);
  }

  // From the request to the overlay drawn: a load, the show once it is in, frames until drawn.
  for (double sdkLatency : {0.0, 0.5}) {
    ac.loadLatency = sdkLatency;
    simAdmob.SetConfig(ac);
    mc.loadLatency = sdkLatency;
    simMax.SetConfig(mc);
    for (const char* network : {"AdMob", "MAX"}) {
      const bool isMax = std::string(network) == "MAX";
      std::vector<double> ms, frames;
      for (int run = 0; run < kLatencyRuns; ++run) {
        bench.StartPacing();
        const auto t0 = Clock::now();
        std::shared_ptr<AdmobInterstitialAd> ad;
        if (isMax) {
          max.LoadInterstitial(kMaxInterstitial);
        } else {
          admob.LoadInterstitialAd(kInterstitial, {},
                                   [&](std::shared_ptr<AdmobInterstitialAd> a, const AdmobAdError*) { ad = a; });
        }
        int count = 0;
        bool shown = false;
        while (!view.topFullScreenAd() && count < kMaxWaitFrames) {
          bench.PacedFrame();
          ++count;
          if (!shown && isMax && max.IsInterstitialReady(kMaxInterstitial)) {
            max.ShowInterstitial(kMaxInterstitial);
            shown = true;
          }
          if (!shown && ad) {
            ad->Show();
            shown = true;
          }
        }
        bench.PacedFrame();  // the frame that draws it
        ++count;
        ms.push_back(MsSince(t0));
        frames.push_back(count);
        if (isMax) simMax.CloseShownAd();
        else simAdmob.CloseShownAd();
        for (int f = 0; f < 5; ++f) bench.PacedFrame();
      }
      char label[96];
      std::snprintf(label, sizeof label, "request to overlay, %s, SDK load %.1f s", network, sdkLatency);
      BenchStats::Of(ms).Print(label, "ms", ms.size());
      std::printf("%-34s median %9.0f frames\n", "", BenchStats::Of(frames).median);
    }
  }
  engine->Shutdown();
  return 0;
}

}  // namespace
}  // namespace tw::bench

int main() {
  namespace fs = std::filesystem;
  const fs::path dataDir = fs::temp_directory_path() / ("tw_adview_bench_" + std::to_string(::getpid()));
  fs::remove_all(dataDir);
  const int rc = tw::bench::RunBench(dataDir);
  std::error_code ignored;
  fs::remove_all(dataDir, ignored);
  return rc;
}
