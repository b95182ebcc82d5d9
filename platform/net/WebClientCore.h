#pragma once
// The machinery behind WebClient: one worker thread driving a libcurl multi handle, a queue of
// submitted requests (main thread -> worker) and a queue of finished ones (worker -> main thread).
// Internal to platform/net; shared with handles through weak pointers so a cancel can wake it.

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <curl/curl.h>

#include "platform/net/WebClientLimits.h"
#include "platform/net/WebOptions.h"
#include "platform/net/WebRequestState.h"
#include "platform/net/WebResult.h"
#include "platform/runtime/InputTape.h"

namespace tw {

class WebClientCore {
 public:
  explicit WebClientCore(WebClientLimits limits);
  // Stops the worker if still running, then releases libcurl's multi handle.
  ~WebClientCore();
  WebClientCore(const WebClientCore&) = delete;
  WebClientCore& operator=(const WebClientCore&) = delete;

  // Main thread: queues a GET of `url` for the worker (a picture when `texture`).
  void Submit(std::shared_ptr<WebRequestState> state, std::string url, bool texture, WebOptions options);
  // Main thread: runs the callbacks of finished, uncancelled requests; returns how many ran. With a
  // tape, a recording notes which requests were answered in this frame; a replay delivers exactly
  // the ones its plan names for the frame, in that order, waiting for those still on the way.
  int DeliverCompleted(InputTape* tape = nullptr);
  // Main thread: the next request's number (WebRequestState::sequence).
  uint64_t NextSequence() { return ++sequence_; }
  // Any thread: makes the worker look at its queues and cancelled transfers now.
  void Wake();
  // Main thread: stops and joins the worker; in-flight requests are dropped without callbacks.
  void Stop();
  // Any thread: logs a failure once and queues the result for DeliverCompleted().
  void Complete(const std::shared_ptr<WebRequestState>& state, const std::string& url, WebResult result);

 private:
  // A request waiting for the worker to pick it up.
  struct Submission {
    std::shared_ptr<WebRequestState> state;
    std::string url;
    bool texture = false;
    WebOptions options;
  };
  // A request in flight on the worker. Owned by the worker thread only.
  struct Transfer {
    std::shared_ptr<WebRequestState> state;
    std::string url;
    bool texture = false;
    size_t cap = 0;        // body bytes allowed
    bool overCap = false;  // the write callback stopped the body at the cap
    std::string body;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    char errorBuffer[CURL_ERROR_SIZE] = {};
  };
  // A finished request waiting for the main thread.
  struct Completion {
    std::shared_ptr<WebRequestState> state;
    WebResult result;
  };

  // Worker thread: the transfer loop, until Stop().
  void Run();
  // Worker thread: sets up an easy handle with the limits and adds it to the multi handle.
  void StartTransfer(Submission submission);
  // Worker thread: removes transfers whose request was cancelled.
  void DropCancelledTransfers();
  // Worker thread: turns libcurl's finished transfers into queued completions.
  void CollectFinishedTransfers();
  // Worker thread: classifies a finished transfer and decodes its picture.
  WebResult ResultOf(Transfer& transfer, CURLcode code) const;
  // Worker thread: detaches and frees a transfer's libcurl resources.
  void Release(Transfer& transfer);
  // libcurl write callback (worker thread): appends body bytes up to the cap.
  static size_t WriteBody(char* data, size_t size, size_t count, void* userData);

  const WebClientLimits limits_;  // applied to every transfer
  CURLM* multi_ = nullptr;        // created in the constructor, used by the worker; curl_multi_wakeup from any thread

  std::mutex mutex_;                         // guards submitted_, completed_, stopping_
  std::condition_variable wakeIdle_;         // wakes the worker while it has no transfer to poll
  std::condition_variable completedSignal_;  // signalled with every completion (a replay waits on it)
  std::vector<Submission> submitted_;
  std::vector<Completion> completed_;
  bool stopping_ = false;

  uint64_t sequence_ = 0;                          // main thread only
  std::vector<std::unique_ptr<Transfer>> active_;  // worker thread only
  std::thread worker_;
};

}  // namespace tw
