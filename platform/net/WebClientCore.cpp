/*
 * Runs HTTP transfers on one worker thread through a libcurl multi handle and hands the results
 * back to the thread that calls DeliverCompleted(). A request enters submitted_ through Submit(),
 * becomes a Transfer in active_ on the worker, and leaves as an entry in completed_, from which
 * its callback is taken. mutex_ guards the two queues and the stop flag; active_ and the easy
 * handles belong to the worker alone, so they need no lock. Cancellation is a flag on the shared
 * request state, which the worker checks at several points and which ends a request without a
 * result.
 */
#include "platform/net/WebClientCore.h"

#include <algorithm>
#include <chrono>
#include <mutex>
#include <optional>

#include "platform/log/Log.h"
#include "platform/net/ImageDecoder.h"

namespace tw {

namespace {

// Upper bound of one wait in curl_multi_poll; libcurl shortens it to its own timers, and wakeups
// cut it short, so this only matters as a safety net.
constexpr int kPollTimeoutMs = 1000;
// How long a replay waits for an answer its recording had in the frame (a loopback answer comes
// in milliseconds; a stalled one is logged and skipped).
constexpr std::chrono::seconds kReplayWait{30};
constexpr const char* kUserAgent = "Tidewater/0.1";
// Redirects to file://, ftp:// and the like are refused as firmly as direct requests for them.
constexpr const char* kAllowedProtocols = "http,https";

// The global setup must run once per process however many clients exist. A failure is logged but
// not retried, since call_once counts a normal return as done.
void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) Log::Error("WebClient: curl_global_init failed");
  });
}

std::string CurlErrorText(CURLcode code, const char* detail) {
  std::string text = curl_easy_strerror(code);
  if (detail != nullptr && detail[0] != '\0') {
    text += ": ";
    text += detail;
    while (!text.empty() && text.back() == '\n') text.pop_back();
  }
  return text;
}

}  // namespace

WebClientCore::WebClientCore(WebClientLimits limits) : limits_(limits) {
  InitCurlOnce();
  multi_ = curl_multi_init();
  if (multi_ == nullptr) {
    Log::Error("WebClient: curl_multi_init failed; every request will fail");
    return;
  }
  // Started last, because Run() uses multi_ from its first pass. Without a multi handle no worker
  // exists, and Submit() answers requests itself.
  worker_ = std::thread([this] { Run(); });
}

WebClientCore::~WebClientCore() {
  Stop();
  // Must follow Stop(): the worker releases its easy handles before it ends, so none is still
  // attached when the multi handle goes.
  if (multi_ != nullptr) curl_multi_cleanup(multi_);
}

void WebClientCore::Submit(std::shared_ptr<WebRequestState> state, std::string url, bool texture, WebOptions options) {
  if (multi_ == nullptr) {
    // Goes through the completed queue like other results, so the callback still runs inside
    // DeliverCompleted() and not inside the caller's request.
    Complete(state, url, WebResult{WebResultKind::ConnectionError, 0, {}, {}, "web client unavailable"});
    return;
  }
  {
    std::lock_guard lock(mutex_);
    submitted_.push_back({std::move(state), std::move(url), texture, options});
  }
  // Called after the scope above has ended, because Wake() locks the same non-recursive mutex.
  Wake();
}

void WebClientCore::Wake() {
  {
    // Taking the lock orders this notify after the worker's predicate check, so it cannot be lost.
    std::lock_guard lock(mutex_);
  }
  wakeIdle_.notify_one();
  // The worker sleeps in one of two places: on wakeIdle_ with nothing in flight, or in
  // curl_multi_poll during transfers. Both are signalled because the caller cannot know which. A
  // wakeup sent between polls makes the next poll return at once.
  if (multi_ != nullptr) curl_multi_wakeup(multi_);
}

void WebClientCore::Stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  Wake();
  if (worker_.joinable()) worker_.join();
}

// When the tape names the requests due, only those are taken, in the tape's order, and others stay
// queued. With 7, 5, 6 completed and 5, 7 due, the callbacks run for 5 then 7, and 6 waits for a
// later call. Otherwise the whole queue is taken in completion order.
int WebClientCore::DeliverCompleted(InputTape* tape) {
  std::vector<Completion> ready;
  const std::optional<std::vector<uint64_t>> due = tape ? tape->Due("web") : std::nullopt;
  if (due) {
    std::unique_lock lock(mutex_);
    for (uint64_t id : *due) {
      auto find = [&] {
        return std::find_if(completed_.begin(), completed_.end(),
                            [&](const Completion& c) { return c.state->sequence == id; });
      };
      // Once the tape reads as diverged, an answer is taken only if it is already there, so a lost
      // recording does not cost a full wait for each request. The wait gives up the lock, which
      // lets the worker queue the answer meanwhile.
      const auto wait = tape->diverged() ? std::chrono::seconds(0) : kReplayWait;
      if (!completedSignal_.wait_for(lock, wait, [&] { return find() != completed_.end(); })) {
        if (!tape->diverged()) {
          Log::Error("WebClient: the replay waited in vain for the answer to request " + std::to_string(id) +
                     "; the run has left its recording");
          tape->MarkDiverged();
        }
        continue;
      }
      auto it = find();
      ready.push_back(std::move(*it));
      completed_.erase(it);
    }
  } else {
    std::lock_guard lock(mutex_);
    ready.swap(completed_);
  }
  int delivered = 0;
  std::vector<uint64_t> ids;
  // No lock is held while callbacks run: they may start new requests or cancel others.
  for (auto& completion : ready) {
    // A request that yields no callback here is neither counted nor reported to the tape. The
    // entry in ready keeps the state alive even if the callback drops its own handle.
    if (auto onDone = completion.state->TakeForDelivery()) {
      ids.push_back(completion.state->sequence);
      onDone(completion.result);
      ++delivered;
    }
  }
  if (tape) tape->HandedOver("web", ids);
  return delivered;
}

void WebClientCore::Run() {
  for (;;) {
    std::vector<Submission> incoming;
    {
      std::unique_lock lock(mutex_);
      // With nothing in flight there is nothing to poll: sleep until a request or stop arrives.
      if (active_.empty()) wakeIdle_.wait(lock, [this] { return stopping_ || !submitted_.empty(); });
      // Checked before the queue is taken, so requests still waiting at a stop are dropped without
      // a result.
      if (stopping_) break;
      incoming.swap(submitted_);
    }
    for (auto& submission : incoming) StartTransfer(std::move(submission));
    DropCancelledTransfers();
    int running = 0;
    const CURLMcode performed = curl_multi_perform(multi_, &running);
    if (performed != CURLM_OK)
      Log::Error(std::string("WebClient: curl_multi_perform: ") + curl_multi_strerror(performed));
    CollectFinishedTransfers();
    if (!active_.empty()) curl_multi_poll(multi_, nullptr, 0, kPollTimeoutMs, nullptr);
  }
  for (auto& transfer : active_) Release(*transfer);
  active_.clear();
}

void WebClientCore::StartTransfer(Submission submission) {
  if (submission.state->IsCancelled()) return;
  auto transfer = std::make_unique<Transfer>();
  transfer->state = std::move(submission.state);
  transfer->url = std::move(submission.url);
  transfer->texture = submission.texture;
  transfer->cap = submission.texture ? limits_.maxImageBytes : limits_.maxTextBytes;
  transfer->easy = curl_easy_init();
  if (transfer->easy == nullptr) {
    Complete(transfer->state, transfer->url,
             WebResult{WebResultKind::ConnectionError, 0, {}, {}, "curl_easy_init failed"});
    return;
  }
  CURL* easy = transfer->easy;
  curl_easy_setopt(easy, CURLOPT_URL, transfer->url.c_str());
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorBuffer);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WebClientCore::WriteBody);
  // libcurl keeps this raw pointer and the error buffer's address. Both stay valid when active_
  // grows or is reordered, because the vector holds unique_ptrs and the Transfer itself does not
  // move.
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_USERAGENT, kUserAgent);
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, kAllowedProtocols);
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, kAllowedProtocols);
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, limits_.maxRedirects);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits_.connectTimeout.count()));
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(limits_.requestTimeout.count()));
  curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, limits_.lowSpeedBytesPerSecond);
  curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, static_cast<long>(limits_.lowSpeedTime.count()));
  // A declared Content-Length over the cap fails before any byte is read; bodies without one
  // are stopped by WriteBody.
  curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(transfer->cap));
  curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
  if (!submission.options.expect100Continue) {
    // A header name with nothing after the colon makes libcurl leave that header out. The list is
    // not copied by libcurl, so it must live until Release() has cleaned up the easy handle.
    transfer->headers = curl_slist_append(nullptr, "Expect:");
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
  }
  const CURLMcode added = curl_multi_add_handle(multi_, easy);
  if (added != CURLM_OK) {
    Release(*transfer);
    Complete(transfer->state, transfer->url,
             WebResult{WebResultKind::ConnectionError,
                       0,
                       {},
                       {},
                       std::string("curl_multi_add_handle: ") + curl_multi_strerror(added)});
    return;
  }
  active_.push_back(std::move(transfer));
}

// Partitioning may reorder the transfers, which is harmless because they are looked up by easy
// handle and not by position. No result is queued for those dropped.
void WebClientCore::DropCancelledTransfers() {
  auto cancelled =
      std::partition(active_.begin(), active_.end(), [](const auto& t) { return !t->state->IsCancelled(); });
  for (auto it = cancelled; it != active_.end(); ++it) Release(**it);
  active_.erase(cancelled, active_.end());
}

void WebClientCore::CollectFinishedTransfers() {
  int queued = 0;
  while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
    if (message->msg != CURLMSG_DONE) continue;
    // The message is only valid until the handle is removed, so read everything from it first.
    CURL* easy = message->easy_handle;
    const CURLcode code = message->data.result;
    auto it = std::find_if(active_.begin(), active_.end(), [easy](const auto& t) { return t->easy == easy; });
    if (it == active_.end()) continue;
    std::unique_ptr<Transfer> transfer = std::move(*it);
    active_.erase(it);
    if (transfer->state->IsCancelled()) {
      Release(*transfer);
      continue;
    }
    // Must come before Release(), since the status is read from the easy handle.
    WebResult result = ResultOf(*transfer, code);
    Release(*transfer);
    Complete(transfer->state, transfer->url, std::move(result));
  }
}

// The order of the checks decides the kind. An over-cap body is tested first because WriteBody()
// stops it with a short return, which libcurl reports as a write error and would otherwise count
// as a ConnectionError. The status is read before that, so a 200 whose body is too large still
// carries 200.
WebResult WebClientCore::ResultOf(Transfer& transfer, CURLcode code) const {
  WebResult result;
  curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &result.httpStatus);
  if (transfer.overCap || code == CURLE_FILESIZE_EXCEEDED) {
    result.kind = WebResultKind::DataProcessingError;
    result.error = "body larger than the cap of " + std::to_string(transfer.cap) + " bytes";
    return result;
  }
  if (code == CURLE_BAD_CONTENT_ENCODING) {
    result.kind = WebResultKind::DataProcessingError;
    result.error = CurlErrorText(code, transfer.errorBuffer);
    return result;
  }
  if (code != CURLE_OK) {
    result.kind = WebResultKind::ConnectionError;
    result.error = CurlErrorText(code, transfer.errorBuffer);
    return result;
  }
  // A 3xx that was not followed (no Location) or a 1xx has no usable body either, so only 2xx succeeds.
  if (result.httpStatus < 200 || result.httpStatus >= 300) {
    result.kind = WebResultKind::ProtocolError;
    result.error = "HTTP status " + std::to_string(result.httpStatus);
    // The body of a failed text request is kept, so a caller can read a 404 page; for pictures it
    // is discarded.
    if (!transfer.texture) result.text = std::move(transfer.body);
    return result;
  }
  if (transfer.texture) {
    // Decoded here on the worker so the main thread only receives ready pixels.
    std::string error;
    if (!ImageDecoder::Decode(transfer.body, limits_.maxImageDimension, result.image, error)) {
      result.kind = WebResultKind::DataProcessingError;
      result.error = std::move(error);
      return result;
    }
  } else {
    result.text = std::move(transfer.body);
  }
  result.kind = WebResultKind::Success;
  return result;
}

// Runs on the worker or on the thread that started the request. The notify matters to a replay
// blocked in DeliverCompleted(); normal delivery picks the entry up on its next call.
void WebClientCore::Complete(const std::shared_ptr<WebRequestState>& state, const std::string& url, WebResult result) {
  if (!result.Ok()) {
    Log::Warning("WebClient: GET " + url + " failed (" + WebResultKindName(result.kind) + "): " + result.error);
  }
  {
    std::lock_guard lock(mutex_);
    completed_.push_back({state, std::move(result)});
  }
  completedSignal_.notify_all();
}

// Fields are nulled once freed, so a second call does nothing. The handle leaves the multi handle
// before its cleanup, and the headers go last because the handle refers to them.
void WebClientCore::Release(Transfer& transfer) {
  if (transfer.easy != nullptr) {
    curl_multi_remove_handle(multi_, transfer.easy);
    curl_easy_cleanup(transfer.easy);
    transfer.easy = nullptr;
  }
  if (transfer.headers != nullptr) {
    curl_slist_free_all(transfer.headers);
    transfer.headers = nullptr;
  }
}

size_t WebClientCore::WriteBody(char* data, size_t size, size_t count, void* userData) {
  auto* transfer = static_cast<Transfer*>(userData);
  const size_t bytes = size * count;
  // Returning short of `bytes` makes libcurl abort the transfer with CURLE_WRITE_ERROR.
  if (transfer->state->IsCancelled()) return 0;
  // Written as a subtraction so that the sum cannot overflow; body never exceeds cap, so the
  // difference cannot wrap either. With a cap of 1000 and 900 bytes stored, a chunk of 100 is kept
  // and one of 101 is refused whole.
  if (bytes > transfer->cap - transfer->body.size()) {
    transfer->overCap = true;
    return 0;
  }
  transfer->body.append(data, bytes);
  return bytes;
}

}  // namespace tw
