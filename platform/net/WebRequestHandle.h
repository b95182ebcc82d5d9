#pragma once
// Ownership of one pending web request. Move-only: destroying the handle or calling Cancel()
// cancels the request, and once that has returned on the main thread the callback never runs.
// Main thread.

#include <memory>

namespace tw {

class WebRequestState;
class WebClientCore;

class WebRequestHandle {
 public:
  // An empty handle that owns no request.
  WebRequestHandle() = default;
  ~WebRequestHandle();
  WebRequestHandle(WebRequestHandle&& other) noexcept = default;
  // Cancels the request this handle owned before taking over `other`'s.
  WebRequestHandle& operator=(WebRequestHandle&& other) noexcept;
  WebRequestHandle(const WebRequestHandle&) = delete;
  WebRequestHandle& operator=(const WebRequestHandle&) = delete;

  // Cancels the request (no-op when already delivered, cancelled, or empty) and empties the handle.
  void Cancel();
  // Whether the request is still waiting for its callback.
  bool IsPending() const;

 private:
  friend class WebClient;
  // Made by WebClient for a request it started.
  WebRequestHandle(std::shared_ptr<WebRequestState> state, std::weak_ptr<WebClientCore> core);

  std::shared_ptr<WebRequestState> state_;  // empty once cancelled or moved from
  std::weak_ptr<WebClientCore> core_;       // to wake the worker so it drops the transfer at once
};

}  // namespace tw
