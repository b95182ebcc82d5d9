/*
 * Drives a simulated ad SDK from the engine's frame and joins that frame for as long as the object
 * lives. BeginFrame publishes the time in an atomic that other threads read, raises the due
 * events, then runs what those events handed over through OnMainThread before the derived Step.
 */
#include "platform/sdk/SimulatedAdSdk.h"

#include "platform/net/WebService.h"

namespace tw {

// pump_ is built from name_, so name_ must stay declared before it.
SimulatedAdSdk::SimulatedAdSdk(Engine& engine, std::string name, SdkEventPump::Delivery delivery)
    : engine_(engine),
      name_(std::move(name)),
      pump_(name_, delivery),
      fetcher_(engine),
      clock_(engine.time().realtimeSinceStartup),
      mainThread_(std::this_thread::get_id()) {
  // Made first, so that it joins the frame before this SDK and delivers its answers earlier.
  engine_.GetService<WebService>();
  engine_.AddSystem(this);
}

SimulatedAdSdk::~SimulatedAdSdk() { engine_.RemoveSystem(this); }

void SimulatedAdSdk::BeginFrame() {
  const double now = engine_.time().realtimeSinceStartup;
  clock_.store(now);
  pump_.Pump(now);
  std::vector<std::function<void()>> deferred;
  {
    std::lock_guard lock(deferredMutex_);
    // Swapped out so that the actions run without the lock and can't block a thread handing over
    // more.
    deferred.swap(deferred_);
  }
  for (const auto& action : deferred) SdkCallbackThread::RunGuarded(name_, action);
  Step(now);
}

void SimulatedAdSdk::OnMainThread(std::function<void()> action) {
  if (IsMainThread()) {
    action();
    return;
  }
  std::lock_guard lock(deferredMutex_);
  deferred_.push_back(std::move(action));
}

uint64_t SimulatedAdSdk::Fetch(const AdFetchRequest& request, AdFetcher::Callback onDone) {
  ++requestsSent_;
  return fetcher_.Fetch(request, std::move(onDone));
}

std::string SimulatedAdSdk::Masked(const std::string& id) { return Settings::Mask(id); }

}  // namespace tw
