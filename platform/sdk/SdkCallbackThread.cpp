/*
 * Runs batches of calls on a worker thread while the caller blocks. RunAndWait fills batch_ and
 * raises hasBatch_; Run swaps the batch out, executes it and sets done_, which lets the caller go
 * on. There is one batch slot, so callers on other threads must not overlap.
 */
#include "platform/sdk/SdkCallbackThread.h"

#include <exception>

#include "platform/log/Log.h"

namespace tw {

SdkCallbackThread::SdkCallbackThread(std::string name) : name_(std::move(name)), thread_([this] { Run(); }) {}

SdkCallbackThread::~SdkCallbackThread() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void SdkCallbackThread::RunGuarded(const std::string& name, const std::function<void()>& call) {
  try {
    call();
  } catch (const std::exception& e) {
    Log::Error(name + ": an event handler failed: " + e.what());
  } catch (...) {
    Log::Error(name + ": an event handler failed with an unknown exception");
  }
}

void SdkCallbackThread::RunAndWait(std::vector<std::function<void()>> calls) {
  if (calls.empty()) return;
  if (IsCurrent()) {
    for (const auto& call : calls) RunGuarded(name_, call);
    return;
  }
  std::unique_lock lock(mutex_);
  batch_ = std::move(calls);
  hasBatch_ = true;
  done_ = false;
  // Both sides sleep on the same condition variable, so each wake-up goes to all and the
  // predicates sort out whom it concerns.
  wake_.notify_all();
  wake_.wait(lock, [this] { return done_ || stopping_; });
}

void SdkCallbackThread::Run() {
  for (;;) {
    std::vector<std::function<void()>> calls;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return hasBatch_ || stopping_; });
      // A batch handed over before the stop still runs; the thread leaves only with nothing
      // waiting.
      if (stopping_ && !hasBatch_) return;
      calls.swap(batch_);
      hasBatch_ = false;
    }
    // No lock while the calls run: they may call back into the SDK, which queues more events.
    for (const auto& call : calls) RunGuarded(name_, call);
    {
      std::lock_guard lock(mutex_);
      done_ = true;
    }
    wake_.notify_all();
  }
}

}  // namespace tw
