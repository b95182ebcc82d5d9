#pragma once
// Hands work from any thread to the main thread: actions (and timed routines) are queued under a
// lock and run in arrival order during the dispatcher's next frame.

#include <deque>
#include <functional>
#include <mutex>

#include "util/Singleton.h"

namespace tw {

class TarnisMainThreadDispatcher : public Singleton<TarnisMainThreadDispatcher> {
 public:
  static void Reflect(TypeBuilder<TarnisMainThreadDispatcher>& t);

  // Any thread. Dropped (with an error in the log) when no dispatcher is alive.
  static void Enqueue(std::function<void()> action);
  // Any thread: the routine is started on the dispatcher's object when its turn comes.
  static void Enqueue(Routine routine);
  // Items waiting (any thread).
  static size_t Pending();

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  struct Item {
    std::function<void()> action;
    Routine routine;
  };
  static void Push(Item item);

  std::deque<Item> queue_;
};

}  // namespace tw
