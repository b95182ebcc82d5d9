#pragma once
// Shared between a WebRequestHandle, the WebClient worker and the main-thread delivery: whether
// the request was cancelled, and its completion callback. Internal to platform/net.

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>

#include "platform/net/WebResult.h"

namespace tw {

class WebRequestState {
 public:
  using Callback = std::function<void(const WebResult&)>;

  // A pending request that will report to `onDone`.
  explicit WebRequestState(Callback onDone) : onDone_(std::move(onDone)) {}

  // The request's number in its client, from 1 in the order started (main thread): how a replay
  // names the answer a frame delivers.
  uint64_t sequence = 0;

  // Any thread: marks the request cancelled and drops the callback (and what it captured).
  void Cancel();
  // Any thread: whether Cancel() was called.
  bool IsCancelled() const { return cancelled_.load(std::memory_order_acquire); }
  // Main thread: takes the callback to run it, or returns an empty one when cancelled. The request
  // counts as finished afterwards.
  Callback TakeForDelivery();
  // Neither cancelled nor delivered yet.
  bool IsPending() const {
    return !cancelled_.load(std::memory_order_acquire) && !finished_.load(std::memory_order_acquire);
  }

 private:
  std::atomic<bool> cancelled_{false};  // set once by Cancel()
  std::atomic<bool> finished_{false};   // set once the callback was taken for delivery
  std::mutex mutex_;                    // guards onDone_
  Callback onDone_;
};

}  // namespace tw
