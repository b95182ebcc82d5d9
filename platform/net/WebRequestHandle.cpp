#include "platform/net/WebRequestHandle.h"

#include "platform/net/WebClientCore.h"
#include "platform/net/WebRequestState.h"

namespace tw {

WebRequestHandle::WebRequestHandle(std::shared_ptr<WebRequestState> state, std::weak_ptr<WebClientCore> core)
    : state_(std::move(state)), core_(std::move(core)) {}

WebRequestHandle::~WebRequestHandle() { Cancel(); }

WebRequestHandle& WebRequestHandle::operator=(WebRequestHandle&& other) noexcept {
  if (this != &other) {
    Cancel();
    state_ = std::move(other.state_);
    core_ = std::move(other.core_);
  }
  return *this;
}

void WebRequestHandle::Cancel() {
  // Moved out first so that a handle destroyed by the dropped callback's captures finds this one empty.
  auto state = std::move(state_);
  auto core = std::move(core_);
  if (!state || !state->IsPending()) return;
  state->Cancel();
  if (auto live = core.lock()) live->Wake();
}

bool WebRequestHandle::IsPending() const { return state_ && state_->IsPending(); }

}  // namespace tw
