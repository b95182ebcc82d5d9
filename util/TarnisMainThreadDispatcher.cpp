#include "util/TarnisMainThreadDispatcher.h"

#include <chrono>
#include <optional>
#include <thread>
#include <vector>

#include "platform/log/Log.h"

namespace tw {

TW_REGISTER_COMPONENT(TarnisMainThreadDispatcher);

namespace {
// Guards the live dispatcher pointer and its queue: other threads never touch the scene.
std::mutex gMutex;
TarnisMainThreadDispatcher* gLive = nullptr;
}  // namespace

void TarnisMainThreadDispatcher::Reflect(TypeBuilder<TarnisMainThreadDispatcher>& t) { Singleton::Reflect(t); }

void TarnisMainThreadDispatcher::Awake() {
  Singleton::Awake();
  std::lock_guard lock(gMutex);
  if (!gLive) gLive = this;
}

void TarnisMainThreadDispatcher::OnDestroy() {
  Singleton::OnDestroy();
  std::lock_guard lock(gMutex);
  if (gLive == this) gLive = nullptr;
}

void TarnisMainThreadDispatcher::Push(Item item) {
  std::lock_guard lock(gMutex);
  if (!gLive) {
    Log::Error("TarnisMainThreadDispatcher: no dispatcher in the scene; a main-thread action was dropped");
    return;
  }
  gLive->queue_.push_back(std::move(item));
}

void TarnisMainThreadDispatcher::Enqueue(std::function<void()> action) { Push(Item{std::move(action), {}}); }

void TarnisMainThreadDispatcher::Enqueue(Routine routine) { Push(Item{nullptr, std::move(routine)}); }

size_t TarnisMainThreadDispatcher::Pending() {
  std::lock_guard lock(gMutex);
  return gLive ? gLive->queue_.size() : 0;
}

void TarnisMainThreadDispatcher::Update() {
  // A replay runs as many items as its recording ran in this frame, waiting for those that other
  // threads have not handed over yet; a recording notes how many ran.
  InputTape& tape = engine().tape();
  const std::optional<std::vector<uint64_t>> due = tape.Due("dispatch");
  const uint64_t wanted = due && !due->empty() ? due->front() : 0;
  uint64_t ran = 0;
  struct Noted {
    InputTape& tape;
    const uint64_t& ran;
    ~Noted() {
      if (ran > 0) tape.HandedOver("dispatch", {ran});
    }
  } noted{tape, ran};
  const auto giveUpAt = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  // One item at a time under the lock, run outside it, so that an action may enqueue more
  // (those run in this same frame) without deadlocking.
  for (;;) {
    Item item;
    bool got = false;
    {
      std::lock_guard lock(gMutex);
      if (due && ran >= wanted) return;
      if (queue_.empty()) {
        if (!due) return;
        if (tape.diverged()) return;
        if (std::chrono::steady_clock::now() > giveUpAt) {
          Log::Error(
              "TarnisMainThreadDispatcher: the replay waited in vain for an action; the run has left its recording");
          tape.MarkDiverged();
          return;
        }
      } else {
        item = std::move(queue_.front());
        queue_.pop_front();
        got = true;
      }
    }
    if (!got) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      continue;
    }
    ++ran;
    if (item.action) {
      engine().Guard(this, "Enqueue action", [&] { item.action(); });
    } else {
      StartCoroutine(std::move(item.routine), "Enqueued routine");
    }
  }
}

}  // namespace tw
