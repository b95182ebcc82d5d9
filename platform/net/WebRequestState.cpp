#include "platform/net/WebRequestState.h"

namespace tw {

void WebRequestState::Cancel() {
  Callback dropped;
  {
    std::lock_guard lock(mutex_);
    cancelled_.store(true, std::memory_order_release);
    dropped = std::move(onDone_);
  }
  // `dropped` is destroyed here, outside the lock: what it captured may itself own handles.
}

WebRequestState::Callback WebRequestState::TakeForDelivery() {
  std::lock_guard lock(mutex_);
  if (cancelled_.load(std::memory_order_acquire)) return {};
  finished_.store(true, std::memory_order_release);
  return std::move(onDone_);
}

}  // namespace tw
