#pragma once
// Asynchronous HTTP(S) GET of text documents and pictures. One worker thread per client runs the
// transfers; callbacks run on the main thread inside DeliverCompleted(), which the main loop calls
// once per frame. Failures are logged here once, with the URL, so callers need not log them again.
//
//   tw::WebRequestHandle request_ = client.GetText(url, [this](const tw::WebResult& r) { ... });
//
// Keep the handle as long as the answer is wanted: dropping it cancels the request.

#include <functional>
#include <memory>
#include <string>

#include "platform/net/WebClientLimits.h"
#include "platform/net/WebOptions.h"
#include "platform/net/WebRequestHandle.h"
#include "platform/net/WebResult.h"

namespace tw {

class WebClientCore;

class WebClient {
 public:
  // Completion callback; runs on the main thread, at most once per request.
  using Callback = std::function<void(const WebResult&)>;

  explicit WebClient(WebClientLimits limits = {});
  // Stops the worker; requests still in flight or undelivered are dropped and their callbacks never run.
  ~WebClient();
  WebClient(const WebClient&) = delete;
  WebClient& operator=(const WebClient&) = delete;

  // Main thread: starts a GET of a text document (body cap WebClientLimits::maxTextBytes).
  [[nodiscard]] WebRequestHandle GetText(std::string url, Callback onDone, WebOptions options = {});
  // Main thread: starts a GET of a PNG or JPEG picture, decoded to RGBA in WebResult::image
  // (body cap WebClientLimits::maxImageBytes).
  [[nodiscard]] WebRequestHandle GetTexture(std::string url, Callback onDone, WebOptions options = {});
  // Main thread, once per frame: runs the callbacks of the requests finished since the last call;
  // returns how many ran.
  int DeliverCompleted();

 private:
  // Queues the request and makes its handle.
  WebRequestHandle Start(std::string url, Callback onDone, WebOptions options, bool texture);

  std::shared_ptr<WebClientCore> core_;  // shared with handles (weakly) so a cancel can wake the worker
};

}  // namespace tw
