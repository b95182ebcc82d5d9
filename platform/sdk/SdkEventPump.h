#pragma once
// The timed events of a simulated SDK: queued from any thread with the time they are due on the
// SDK's clock, raised by Pump() from the main thread once that time has come, earliest first and
// in the order queued among equals. They run on the main thread itself or, as the phone SDKs do,
// on the SDK's callback thread while the main thread waits, so a run raises the same events in
// the same frames either way. Events queued while a pump raises wait for the next pump.

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include "platform/sdk/SdkCallbackThread.h"

namespace tw {

class SdkEventPump {
 public:
  enum class Delivery { MainThread, CallbackThread };

  // `name` prefixes the log lines of failing handlers ("AdMob").
  SdkEventPump(std::string name, Delivery delivery);

  // Any thread: where the next pumps raise their events.
  void SetDelivery(Delivery delivery);
  Delivery delivery() const;
  // Any thread: queues `event` to be raised once the clock reads `due` seconds or more.
  void Push(double due, std::function<void()> event);
  // Main thread: raises the events due at `now`; returns how many ran.
  int Pump(double now);
  // Any thread: drops every queued event.
  void Clear();
  size_t pending() const;

  std::thread::id callbackThreadId() const { return thread_.id(); }
  bool OnCallbackThread() const { return thread_.IsCurrent(); }

 private:
  const std::string name_;
  mutable std::mutex mutex_;  // guards delivery_, queue_ and next_
  Delivery delivery_;
  std::multimap<std::pair<double, uint64_t>, std::function<void()>> queue_;  // (due, order) -> event
  uint64_t next_ = 0;
  SdkCallbackThread thread_;
};

}  // namespace tw
