#pragma once
// What the simulated ad SDKs share: their clock, the pump that raises their events, the fetcher
// that gets their ads from the development ad server, the screen their full-screen ads show on,
// and the hand-over of work that must run on the main thread.
//
// Clock: the engine's real time since start-up (Engine::time().realtimeSinceStartup), read at
// every frame start on the main thread. It follows the wall clock in a window and the frame
// driver's fixed steps headless, and the game's time scale does not stop it, so latencies, display
// times, refreshes and expiry play out the same in every headless run.
//
// Frame start, in order (after the WebService has delivered its answers): the clock moves on, the
// due events are raised (on the main thread or on the SDK's callback thread, which the main thread
// waits for), the work handed over from other threads runs, then the SDK's own Step.

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/runtime/Engine.h"
#include "platform/sdk/AdFetcher.h"
#include "platform/sdk/SdkEventPump.h"
#include "platform/sdk/SimulatedAdScreen.h"

namespace tw {

class SimulatedAdSdk : public EngineSystem {
 public:
  // Joins the engine's frame; `name` ("AdMob", "MAX") prefixes log lines.
  SimulatedAdSdk(Engine& engine, std::string name, SdkEventPump::Delivery delivery);
  ~SimulatedAdSdk() override;
  SimulatedAdSdk(const SimulatedAdSdk&) = delete;
  SimulatedAdSdk& operator=(const SimulatedAdSdk&) = delete;

  // The SDK's clock, seconds; any thread.
  double Now() const { return clock_.load(); }
  // The thread events go to when not to the main thread.
  std::thread::id callbackThreadId() const { return pump_.callbackThreadId(); }
  // Events queued and not yet raised.
  size_t pendingEvents() const { return pump_.pending(); }
  // The full-screen ad on screen, if any.
  std::optional<ShownFullScreenAd> shownAd() const { return screen_.current(); }
  // The full-screen ad that left the screen last, as it was then (ClosedEarly tells a rewarded
  // ad closed before it paid), if any.
  std::optional<ShownFullScreenAd> lastClosedAd() const { return screen_.lastEnded(); }
  // Ad requests sent to the server so far.
  uint64_t requestsSent() const { return requestsSent_.load(); }
  // Requests whose answer (and picture) has not come back yet; main thread only.
  size_t fetchesInFlight() const { return fetcher_.inFlight(); }

  void BeginFrame() final;

 protected:
  // Main thread, at the end of each frame start.
  virtual void Step(double now) { (void)now; }
  // Runs `action` on the main thread: at once when called there, else right after the pump that
  // is raising events (or at the next frame start).
  void OnMainThread(std::function<void()> action);
  bool IsMainThread() const { return std::this_thread::get_id() == mainThread_; }
  // Main thread: fetches an ad, counting the request.
  uint64_t Fetch(const AdFetchRequest& request, AdFetcher::Callback onDone);
  // `id` as it may be logged.
  static std::string Masked(const std::string& id);

  Engine& engine_;
  const std::string name_;
  SdkEventPump pump_;
  AdFetcher fetcher_;  // main thread only
  SimulatedAdScreen screen_;

 private:
  std::atomic<double> clock_{0.0};
  std::atomic<uint64_t> requestsSent_{0};
  const std::thread::id mainThread_;
  std::mutex deferredMutex_;  // guards deferred_
  std::vector<std::function<void()>> deferred_;
};

}  // namespace tw
