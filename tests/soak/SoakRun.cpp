// tidewater_soak: the autopilot plays levels in a loop for a stretch of game time in one process,
// built as `tidewater --headless --demo` builds the game (shipped content and settings, a real
// profile on disk, the self-hosted ad server), while
//   - the network flaps: reachable and not reachable in turn, every --flap game seconds;
//   - the configuration and cross-promotion documents come from a server of the run's own on
//     127.0.0.1 that fails every second answer with a 500 (pictures are served as they are);
//   - resident memory and open descriptors are sampled every --sample game seconds.
// It fails (exit 1) when a sample after the warm-up (the first loop of levels) holds more than
// --rss-growth MB or --fd-growth descriptors over the warm-up's highest, or when no loop of levels
// was completed. Prints one line per sample; the pilot's own lines go to --log.
//
//   tidewater_soak [--minutes 60] [--levels 1-3] [--flap 30] [--sample 60] [--rss-growth 64]
//                  [--fd-growth 16] [--log FILE]

#include <httplib.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "app/DemoPilot.h"
#include "app/GameSetup.h"
#include "platform/automation/FrameDriver.h"
#include "platform/log/Log.h"
#include "platform/net/DevServer.h"
#include "platform/net/WebService.h"
#include "tests/support/TempFolder.h"

namespace tw {
namespace {

struct SoakOptions {
  double minutes = 60;
  std::string levels = "1-3";
  double flapSeconds = 30;
  double sampleSeconds = 60;
  double rssGrowthMb = 64;
  int fdGrowth = 16;
  std::string log = "/dev/null";
};

// One reading of the process.
struct Sample {
  double gameSeconds = 0;
  double wallSeconds = 0;
  double rssMb = 0;
  int fds = 0;
  int loops = 0;
  bool warmUp = true;
};

double ResidentMb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0;
  long resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

int OpenDescriptors() {
  std::error_code error;
  int count = 0;
  for (auto it = std::filesystem::directory_iterator("/proc/self/fd", error);
       !error && it != std::filesystem::directory_iterator(); it.increment(error))
    ++count;
  return count;
}

// The documents the game downloads from the maker's server; every second request of each fails.
const char* const kFlakyDocuments[] = {"/ads/config.json",
                                       "/promo/list0/links.json",
                                       "/promo/list0/names.json",
                                       "/promo/list0/interstitial.json",
                                       "/promo/list1/links.json",
                                       "/promo/list1/names.json",
                                       "/promo/list1/interstitial.json"};

// Every frame: flips reachability every `flapSeconds` of game time and samples the process every
// `sampleSeconds`.
class SoakWatch : public EngineSystem {
 public:
  SoakWatch(Engine& engine, const SoakOptions& options) : engine_(engine), options_(options) {
    engine_.AddSystem(this);
    start_ = std::chrono::steady_clock::now();
  }
  ~SoakWatch() override { engine_.RemoveSystem(this); }

  void BeginFrame() override {
    const double now = engine_.time().unscaledTime;
    if (now >= nextFlap_) {
      reachable_ = !reachable_;
      engine_.GetService<WebService>().reachability().SetOverride(reachable_);
      nextFlap_ += options_.flapSeconds;
      ++flaps_;
    }
    if (now >= nextSample_) {
      TakeSample();
      nextSample_ += options_.sampleSeconds;
    }
  }

  void TakeSample() {
    Sample s;
    s.gameSeconds = engine_.time().unscaledTime;
    s.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    s.rssMb = ResidentMb();
    s.fds = OpenDescriptors();
    s.loops = loops;
    s.warmUp = loops == 0;
    samples_.push_back(s);
    std::printf("%9.0f %8.1f %8.1f %5d %6d%s\n", s.gameSeconds / 60.0, s.wallSeconds, s.rssMb, s.fds, s.loops,
                s.warmUp ? "  (warm-up)" : "");
    std::fflush(stdout);
  }

  const std::vector<Sample>& samples() const { return samples_; }
  int flaps() const { return flaps_; }
  int loops = 0;  // loops of levels completed so far

 private:
  Engine& engine_;
  const SoakOptions& options_;
  std::chrono::steady_clock::time_point start_;
  bool reachable_ = false;  // flipped to reachable at the first frame
  double nextFlap_ = 0;
  double nextSample_ = 0;
  int flaps_ = 0;
  std::vector<Sample> samples_;
};

bool ParseOptions(int argc, char** argv, SoakOptions& o) {
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    const std::string value = argv[i + 1];
    try {
      if (flag == "--minutes") o.minutes = std::stod(value);
      else if (flag == "--levels") o.levels = value;
      else if (flag == "--flap") o.flapSeconds = std::stod(value);
      else if (flag == "--sample") o.sampleSeconds = std::stod(value);
      else if (flag == "--rss-growth") o.rssGrowthMb = std::stod(value);
      else if (flag == "--fd-growth") o.fdGrowth = std::stoi(value);
      else if (flag == "--log") o.log = value;
      else return false;
    } catch (const std::exception&) {
      return false;
    }
  }
  return argc % 2 == 1 && o.minutes > 0 && o.flapSeconds > 0 && o.sampleSeconds > 0;
}

int Soak(const SoakOptions& options) {
  const auto levels = DemoPilot::ParseLevelRange(options.levels);
  if (!levels) {
    std::fprintf(stderr, "tidewater_soak: bad --levels %s\n", options.levels.c_str());
    return 2;
  }
  Log::SetEchoLevel(LogLevel::Error);

  // The flaky server: the shipped server documents, every second answer of each a 500.
  DevServer server(std::filesystem::path(TIDEWATER_CONTENT_DIR) / "server");
  std::atomic<int> answers{0};
  std::atomic<int> failures{0};
  for (const char* path : kFlakyDocuments) {
    const std::filesystem::path file = std::filesystem::path(TIDEWATER_CONTENT_DIR) / "server" / (path + 1);
    server.Handle(path, [file, &answers, &failures](const httplib::Request&, httplib::Response& response) {
      if (answers++ % 2 == 1) {
        ++failures;
        response.status = 500;
        response.set_content("server error", "text/plain");
        return;
      }
      std::ifstream in(file, std::ios::binary);
      response.set_content(std::string(std::istreambuf_iterator<char>(in), {}), "application/json");
    });
  }
  if (!server.Start()) return 1;

  test::TempFolder profile;
  CommandLine cl;
  cl.headless = true;
  cl.demo = true;
  cl.dataDir = profile.Path().string();
  cl.overrides = {"server.adConfigUrl=\"" + server.Url("/ads/config.json?t=") + "\"",
                  "server.crossPromoBaseUrl=\"" + server.Url("/promo/") + "\""};
  std::unique_ptr<Engine> engine = CreateGameEngine(cl);
  FrameDriver driver(*engine, cl.frameSeconds);
  std::ofstream pilotLog(options.log);
  int completed = 0;
  int failed = 0;
  bool ok = true;
  {
    SoakWatch watch(*engine, options);
    engine->scenes().LoadScene(engine->scenes().buildList().front());
    DemoPilot pilot(
        *engine,
        [&] {
          driver.Step(1);
          return false;
        },
        pilotLog);
    std::printf("game min   wall s   RSS MB   fds  loops\n");
    const double end = options.minutes * 60.0;
    while (engine->time().unscaledTime < end && !engine->quitRequested()) {
      if (pilot.Run(levels->first, levels->second) == 0) {
        ++completed;
      } else {
        ++failed;
      }
      // The next loop starts at the main menu, as a player would go back to it: a completed loop
      // ends in the level after its last (its Next started it), one given up anywhere.
      engine->scenes().LoadScene("MainMenu");
      ++watch.loops;
    }
    watch.TakeSample();

    // The bounds: every sample after the warm-up against the warm-up's highest.
    double rssBase = 0;
    int fdBase = 0;
    for (const Sample& s : watch.samples()) {
      if (!s.warmUp) continue;
      rssBase = std::max(rssBase, s.rssMb);
      fdBase = std::max(fdBase, s.fds);
    }
    double rssHigh = rssBase;
    int fdHigh = fdBase;
    for (const Sample& s : watch.samples()) {
      rssHigh = std::max(rssHigh, s.rssMb);
      fdHigh = std::max(fdHigh, s.fds);
    }
    std::printf(
        "soak: %.1f game minutes, %d loops of levels %s (%d completed), %d network flips, %d of %d document "
        "answers failed; RSS %.1f MB after warm-up, highest %.1f MB (bound +%.0f); descriptors %d, highest %d "
        "(bound +%d)\n",
        engine->time().unscaledTime / 60.0, completed + failed, options.levels.c_str(), completed, watch.flaps(),
        failures.load(), answers.load(), rssBase, rssHigh, options.rssGrowthMb, fdBase, fdHigh, options.fdGrowth);
    if (rssHigh > rssBase + options.rssGrowthMb) {
      std::printf("soak: FAILED: resident memory grew %.1f MB\n", rssHigh - rssBase);
      ok = false;
    }
    if (fdHigh > fdBase + options.fdGrowth) {
      std::printf("soak: FAILED: %d more descriptors open\n", fdHigh - fdBase);
      ok = false;
    }
    if (completed == 0) {
      std::printf("soak: FAILED: the autopilot completed no loop of levels\n");
      ok = false;
    }
  }
  engine->Shutdown();
  engine.reset();
  server.Stop();
  return ok ? 0 : 1;
}

}  // namespace
}  // namespace tw

int main(int argc, char** argv) {
  tw::SoakOptions options;
  if (!tw::ParseOptions(argc, argv, options)) {
    std::fprintf(stderr,
                 "usage: tidewater_soak [--minutes 60] [--levels 1-3] [--flap 30] [--sample 60] [--rss-growth 64]\n"
                 "                      [--fd-growth 16] [--log FILE]\n");
    return 2;
  }
  return tw::Soak(options);
}
