#include "util/TarnisMainThreadDispatcher.h"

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
  // One item at a time under the lock, run outside it, so that an action may enqueue more
  // (those run in this same frame) without deadlocking.
  for (;;) {
    Item item;
    {
      std::lock_guard lock(gMutex);
      if (queue_.empty()) return;
      item = std::move(queue_.front());
      queue_.pop_front();
    }
    if (item.action) {
      engine().Guard(this, "Enqueue action", [&] { item.action(); });
    } else {
      StartCoroutine(std::move(item.routine), "Enqueued routine");
    }
  }
}

}  // namespace tw
