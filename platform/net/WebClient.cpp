#include "platform/net/WebClient.h"

#include "platform/net/Reachability.h"
#include "platform/net/WebClientCore.h"
#include "platform/net/WebRequestState.h"

namespace tw {

WebClient::WebClient(WebClientLimits limits, Reachability* reachability)
    : reachability_(reachability), core_(std::make_shared<WebClientCore>(limits)) {}

// The core may outlive the client briefly while a handle on another thread holds it to wake it;
// stopping here makes sure the worker is gone when the client is.
WebClient::~WebClient() { core_->Stop(); }

WebRequestHandle WebClient::GetText(std::string url, Callback onDone, WebOptions options) {
  return Start(std::move(url), std::move(onDone), options, false);
}

WebRequestHandle WebClient::GetTexture(std::string url, Callback onDone, WebOptions options) {
  return Start(std::move(url), std::move(onDone), options, true);
}

int WebClient::DeliverCompleted(InputTape* tape) { return core_->DeliverCompleted(tape); }

WebRequestHandle WebClient::Start(std::string url, Callback onDone, WebOptions options, bool texture) {
  auto state = std::make_shared<WebRequestState>(std::move(onDone));
  state->sequence = core_->NextSequence();
  if (reachability_ != nullptr && !reachability_->IsReachable()) {
    core_->Complete(state, url, WebResult{WebResultKind::ConnectionError, 0, {}, {}, kOfflineError});
  } else {
    core_->Submit(state, std::move(url), texture, options);
  }
  return WebRequestHandle(std::move(state), core_);
}

}  // namespace tw
