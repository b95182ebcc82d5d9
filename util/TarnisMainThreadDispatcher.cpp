#include "util/TarnisMainThreadDispatcher.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <optional>
#include <string>
#include <vector>

#include "platform/log/Log.h"

namespace tw {

TW_REGISTER_COMPONENT(TarnisMainThreadDispatcher);

namespace {
// Guards the live dispatcher pointer, its queue and the numbering: other threads never touch the scene.
std::mutex gMutex;
// Signalled with every item queued (a replay waits on it for an item still on its way).
std::condition_variable gArrived;
TarnisMainThreadDispatcher* gLive = nullptr;
uint64_t gLastNumber = 0;
// How long a replay waits for an item its recording ran in the frame (a worker's result comes in
// milliseconds; one that never comes marks the run as having left its recording).
constexpr std::chrono::seconds kReplayWait{30};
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

TarnisMainThreadDispatcher::Ticket TarnisMainThreadDispatcher::Reserve() {
  std::lock_guard lock(gMutex);
  return Ticket{++gLastNumber};
}

void TarnisMainThreadDispatcher::Push(Item item) {
  {
    std::lock_guard lock(gMutex);
    // Numbered even when dropped, so that what follows is numbered the same either way.
    if (item.number == 0) item.number = ++gLastNumber;
    if (!gLive) {
      Log::Error("TarnisMainThreadDispatcher: no dispatcher in the scene; a main-thread action was dropped");
      return;
    }
    gLive->queue_.push_back(std::move(item));
  }
  gArrived.notify_all();
}

void TarnisMainThreadDispatcher::Enqueue(std::function<void()> action) { Push(Item{0, std::move(action), {}}); }

void TarnisMainThreadDispatcher::Enqueue(Routine routine) { Push(Item{0, nullptr, std::move(routine)}); }

void TarnisMainThreadDispatcher::Enqueue(Ticket ticket, std::function<void()> action) {
  if (ticket.number == 0) Log::Error("TarnisMainThreadDispatcher: an action handed over without a reserved ticket");
  Push(Item{ticket.number, std::move(action), {}});
}

size_t TarnisMainThreadDispatcher::Pending() {
  std::lock_guard lock(gMutex);
  return gLive ? gLive->queue_.size() : 0;
}

void TarnisMainThreadDispatcher::Update() {
  // A replay runs the items its recording ran in this frame, by number and in that order; a
  // recording notes the numbers. Once the replay has left its recording, what is queued runs.
  InputTape& tape = engine().tape();
  const std::optional<std::vector<uint64_t>> due = tape.diverged() ? std::nullopt : tape.Due("dispatch");
  std::vector<uint64_t> ran;
  if (due) {
    for (uint64_t number : *due) {
      Item item;
      if (!TakeDue(number, item)) break;
      ran.push_back(item.number);
      RunItem(item);
    }
  } else {
    // One item at a time under the lock, run outside it, so that an action may enqueue more
    // (those run in this same frame) without deadlocking.
    for (;;) {
      Item item;
      {
        std::lock_guard lock(gMutex);
        if (queue_.empty()) break;
        item = std::move(queue_.front());
        queue_.pop_front();
      }
      ran.push_back(item.number);
      RunItem(item);
    }
  }
  tape.HandedOver("dispatch", ran);
}

void TarnisMainThreadDispatcher::RunItem(Item& item) {
  if (item.action) {
    engine().Guard(this, "Enqueue action", [&] { item.action(); });
  } else {
    StartCoroutine(std::move(item.routine), "Enqueued routine");
  }
}

bool TarnisMainThreadDispatcher::TakeDue(uint64_t number, Item& item) {
  std::unique_lock lock(gMutex);
  auto find = [&] {
    return std::find_if(queue_.begin(), queue_.end(), [number](const Item& i) { return i.number == number; });
  };
  if (!gArrived.wait_for(lock, kReplayWait, [&] { return find() != queue_.end(); })) {
    Log::Error("TarnisMainThreadDispatcher: the replay waited in vain for action " + std::to_string(number) +
               "; the run has left its recording");
    engine().tape().MarkDiverged();
    return false;
  }
  auto it = find();
  item = std::move(*it);
  queue_.erase(it);
  return true;
}

}  // namespace tw
