#pragma once
// Hands work from any thread to the main thread: actions (and timed routines) are queued under a
// lock and run in arrival order during the dispatcher's next frame.
//
// Every action carries a number the main thread fixes, so that a recording and its replay name
// the same action alike however the threads ran: an action handed over by the main thread, or by
// a thread the main thread waits for (an SDK's callback thread), is numbered as it arrives; work
// that runs alongside the main thread takes a Ticket when the main thread starts it and hands its
// result over under that ticket. A recording notes which numbers ran in which frame; a replay runs
// exactly those, in that order, waiting for the ones still on their way.

#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>

#include "util/Singleton.h"

namespace tw {

class TarnisMainThreadDispatcher : public Singleton<TarnisMainThreadDispatcher> {
 public:
  // The number of an action a thread of its own will hand over later.
  struct Ticket {
    uint64_t number = 0;
  };

  static void Reflect(TypeBuilder<TarnisMainThreadDispatcher>& t);

  // Main thread: the ticket of work about to be started on a thread of its own.
  static Ticket Reserve();
  // The main thread, or a thread the main thread waits for. Dropped (with an error in the log)
  // when no dispatcher is alive.
  static void Enqueue(std::function<void()> action);
  // As above: the routine is started on the dispatcher's object when its turn comes.
  static void Enqueue(Routine routine);
  // Any thread: the action of the work `ticket` was reserved for.
  static void Enqueue(Ticket ticket, std::function<void()> action);
  // Items waiting (any thread).
  static size_t Pending();

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  struct Item {
    uint64_t number = 0;
    std::function<void()> action;
    Routine routine;
  };
  // Queues `item`, numbering it first when it has no number yet.
  static void Push(Item item);
  // Runs one item on the main thread.
  void RunItem(Item& item);
  // A replay: takes the item numbered `number` from the queue, waiting for it while it is on its
  // way; false once it did not come (the run has left its recording).
  bool TakeDue(uint64_t number, Item& item);

  std::deque<Item> queue_;
};

}  // namespace tw
