#pragma once
// The thread a simulated SDK raises its events on when they do not go to the main thread, as the
// phone SDKs call back from threads of their own. The main thread hands it a batch of calls and
// waits until every one has run, so what runs, and in which order, still depends on the frames
// alone. A call that throws is logged and the batch goes on.

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tw {

class SdkCallbackThread {
 public:
  // Starts the thread; `name` prefixes its log lines ("MAX").
  explicit SdkCallbackThread(std::string name);
  // Stops and joins the thread.
  ~SdkCallbackThread();
  SdkCallbackThread(const SdkCallbackThread&) = delete;
  SdkCallbackThread& operator=(const SdkCallbackThread&) = delete;

  // Runs `calls` in order on the thread and returns once all have run. Called on the thread
  // itself, it runs them there and then, as waiting for itself could never end.
  void RunAndWait(std::vector<std::function<void()>> calls);
  std::thread::id id() const { return thread_.get_id(); }
  bool IsCurrent() const { return std::this_thread::get_id() == thread_.get_id(); }

  // Runs `call`, logging what it throws under `name`.
  static void RunGuarded(const std::string& name, const std::function<void()>& call);

 private:
  // The thread: waits for batches until stopped.
  void Run();

  const std::string name_;
  std::mutex mutex_;  // guards the batch hand-over below
  std::condition_variable wake_;
  std::vector<std::function<void()>> batch_;
  bool hasBatch_ = false;
  bool done_ = false;  // the last batch has run
  bool stopping_ = false;
  std::thread thread_;  // last: starts once everything above exists
};

}  // namespace tw
