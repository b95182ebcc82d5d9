/*
 * Keeps events sorted by due time and push order, and raises the due ones in batches. Pump takes
 * them out under the mutex but runs them after releasing it, so a handler may call Push or Clear
 * without deadlock.
 */
#include "platform/sdk/SdkEventPump.h"

#include <vector>

namespace tw {

SdkEventPump::SdkEventPump(std::string name, Delivery delivery)
    : name_(std::move(name)), delivery_(delivery), thread_(name_) {}

void SdkEventPump::SetDelivery(Delivery delivery) {
  std::lock_guard lock(mutex_);
  delivery_ = delivery;
}

SdkEventPump::Delivery SdkEventPump::delivery() const {
  std::lock_guard lock(mutex_);
  return delivery_;
}

void SdkEventPump::Push(double due, std::function<void()> event) {
  if (!event) return;
  std::lock_guard lock(mutex_);
  queue_.emplace(std::make_pair(due, next_++), std::move(event));
}

int SdkEventPump::Pump(double now) {
  std::vector<std::function<void()>> due;
  Delivery delivery;
  {
    std::lock_guard lock(mutex_);
    delivery = delivery_;
    // The largest counter makes the bound include every event due exactly now: at 2.0, (2.0, 7) is
    // taken and (2.1, 3) stays.
    auto end = queue_.upper_bound(std::make_pair(now, UINT64_MAX));
    for (auto it = queue_.begin(); it != end; ++it) due.push_back(std::move(it->second));
    queue_.erase(queue_.begin(), end);
  }
  // Counted before the batch is moved away, after which the size of due can no longer be relied
  // on.
  const int count = static_cast<int>(due.size());
  if (delivery == Delivery::CallbackThread) {
    thread_.RunAndWait(std::move(due));
  } else {
    for (const auto& event : due) SdkCallbackThread::RunGuarded(name_, event);
  }
  return count;
}

void SdkEventPump::Clear() {
  std::lock_guard lock(mutex_);
  queue_.clear();
}

size_t SdkEventPump::pending() const {
  std::lock_guard lock(mutex_);
  return queue_.size();
}

}  // namespace tw
