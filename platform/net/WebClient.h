#pragma once
// Asynchronous HTTP(S) GET of text documents and pictures. One worker thread per client runs the
// transfers; callbacks run on the main thread inside DeliverCompleted(), which the main loop calls
// once per frame. Failures are logged here once, with the URL, so callers need not log them again.
//
// Offline: a client given a Reachability treats a request started while it reads not reachable
// as failed at once with ConnectionError ("network not reachable"), without opening a socket, as
// a phone without a network fails every request, its loopback server included. The result still
// arrives through DeliverCompleted(), never inside the call.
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

class InputTape;
class Reachability;
class WebClientCore;

class WebClient {
 public:
  // Completion callback; runs on the main thread, at most once per request.
  using Callback = std::function<void(const WebResult&)>;
  // WebResult::error of a request started while offline.
  static constexpr const char* kOfflineError = "network not reachable";

  // `reachability` (optional, must outlive the client) decides whether requests go out at all.
  explicit WebClient(WebClientLimits limits = {}, Reachability* reachability = nullptr);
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
  // returns how many ran. With a tape: recorded, or replayed as recorded (WebClientCore).
  int DeliverCompleted(InputTape* tape = nullptr);

 private:
  // Queues the request and makes its handle.
  WebRequestHandle Start(std::string url, Callback onDone, WebOptions options, bool texture);

  Reachability* reachability_;           // none: every request goes out
  std::shared_ptr<WebClientCore> core_;  // shared with handles (weakly) so a cancel can wake the worker
};

}  // namespace tw
