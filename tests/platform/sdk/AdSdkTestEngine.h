#pragma once
// An engine whose web service hosts the development ad server on 127.0.0.1, for the simulated ad
// SDK tests: frames at a fixed step with a short sleep so the loopback answers come in, and the
// server's and the reachability's settings at hand.

#include <chrono>
#include <thread>

#include "platform/net/WebService.h"
#include "platform/runtime/Engine.h"

namespace tw::test {

class AdSdkTestEngine {
 public:
  static constexpr double kDt = 1.0 / 60.0;

  AdSdkTestEngine() : engine(Options()) {
    Settings& s = engine.settings();
    s.Set("server.selfHost", true);
    s.Set("net.reachable", true);
    // Room for a loopback connection on a machine busy with parallel tests (a dropped SYN is
    // retried after a second).
    s.Set("net.connectTimeoutMs", 5000);
    s.Set("net.requestTimeoutMs", 8000);
  }

  static EngineOptions Options() {
    EngineOptions options;
    options.contentDir = TIDEWATER_CONTENT_DIR;
    return options;
  }

  WebService& Web() { return engine.GetService<WebService>(); }
  AdServer& Server() { return *Web().adServer(); }
  void SetOnline(bool online) { Web().reachability().SetOverride(online); }

  // One frame of `dt` seconds, then `sleep` of wall time for the loopback server.
  void Frame(double dt = kDt, std::chrono::microseconds sleep = std::chrono::milliseconds(1)) {
    engine.Frame(dt);
    std::this_thread::sleep_for(sleep);
  }
  // Frames until `done` holds; false after `maxFrames`. The bound only keeps a broken test from
  // hanging: a sanitizer build draws and encodes the first creative of a size slowly.
  template <class P>
  bool RunUntil(P done, int maxFrames = 3000, std::chrono::microseconds sleep = std::chrono::milliseconds(1)) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      Frame(kDt, sleep);
    }
    return done();
  }
  // Frames that take no time of the engine's until `done` holds; false after `wallLimit`. For what
  // arrives in wall time (a loopback answer) where the game's clock must not move meanwhile.
  template <class P>
  bool WaitUntil(P done, std::chrono::milliseconds wallLimit = std::chrono::seconds(30)) {
    const auto end = std::chrono::steady_clock::now() + wallLimit;
    while (!done()) {
      if (std::chrono::steady_clock::now() >= end) return false;
      Frame(0.0);
    }
    return true;
  }
  // Frames for `seconds` of the engine's real time.
  void RunFor(double seconds, double dt = kDt) {
    const double end = engine.time().realtimeSinceStartup + seconds - 1e-9;
    while (engine.time().realtimeSinceStartup < end) Frame(dt);
  }
  double Now() const { return engine.time().realtimeSinceStartup; }

  Engine engine;
};

}  // namespace tw::test
