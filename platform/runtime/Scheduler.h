#pragma once
// Steps coroutines and delayed calls by method name. Waits are kept in queues by kind; timed
// waits sit in heaps, so a frame with nothing due costs a peek per queue. Main thread only.

#include <functional>
#include <queue>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/Coroutine.h"
#include "platform/runtime/Object.h"

namespace tw {

class Component;
class Engine;

class Scheduler {
 public:
  explicit Scheduler(Engine& engine) : engine_(engine) {}
  ~Scheduler();

  // --- coroutines ---
  CoroutineHandle Start(Component& owner, Routine routine, std::string name);
  // Starts `child` on the same owner as `parent`; returns false when the child already ended.
  bool StartChild(RoutineHandle parent, Routine child);
  void Stop(CoroutineHandle handle);
  void StopAll(Component& owner);
  void StopByName(Component& owner, std::string_view name);
  bool IsRunning(CoroutineHandle handle) const;
  size_t RunningCount() const { return liveRoutines_; }

  // Called by the awaitables of a suspending routine.
  void WaitNextFrame(RoutineHandle h);
  void WaitGameTime(RoutineHandle h, double seconds);
  void WaitRealTime(RoutineHandle h, double seconds);
  void WaitEndOfFrame(RoutineHandle h);
  void WaitFixedStep(RoutineHandle h);
  void WaitCondition(RoutineHandle h, std::function<bool()> condition, bool resumeWhen);
  void WaitChild(CoroutineHandle child, RoutineHandle parent);

  // --- delayed calls ---
  void Invoke(Component& target, std::string_view method, double delay, double repeatRate);
  void CancelInvoke(const Component& target, std::string_view method);  // empty method: all
  bool IsInvoking(const Component& target, std::string_view method) const;
  size_t PendingInvokes() const { return liveInvokes_; }

  // --- frame phases, called by the engine ---
  void RunAfterFixedStep();
  void RunUpdateStep();  // next-frame, timed and conditional waits, finished children, delayed calls
  void RunEndOfFrame();
  void BeginFrame();  // waits requested before this frame become eligible

 private:
  struct RoutineRecord {
    RoutineHandle handle;
    Component* owner = nullptr;
    std::string name;
    CoroutineHandle waitingParent;
    std::function<bool()> condition;
    bool resumeWhen = true;
    uint32_t generation = 1;
    bool live = false;
    bool running = false;
    bool stopRequested = false;
  };
  struct Timed {
    double due;
    uint64_t order;
    CoroutineHandle routine;
    bool operator>(const Timed& o) const { return due != o.due ? due > o.due : order > o.order; }
  };
  using TimedHeap = std::priority_queue<Timed, std::vector<Timed>, std::greater<Timed>>;

  struct InvokeRecord {
    Ref<Component> target;
    std::string method;
    double due = 0;
    double repeat = -1;
    uint32_t generation = 1;
    bool live = false;
  };
  struct InvokeEntry {
    double due;
    uint64_t order;
    uint32_t slot;
    uint32_t generation;
    bool operator>(const InvokeEntry& o) const { return due != o.due ? due > o.due : order > o.order; }
  };

  RoutineRecord* Lookup(CoroutineHandle h);
  const RoutineRecord* Lookup(CoroutineHandle h) const;
  CoroutineHandle HandleOf(RoutineHandle h) const;
  CoroutineHandle NewRecord(Component& owner, RoutineHandle handle, std::string name);
  void Resume(CoroutineHandle h);
  void Finish(CoroutineHandle h);
  void ResumeList(std::vector<CoroutineHandle>& list);
  void ResumeDue(TimedHeap& heap, double now);
  void FireInvokes();

  Engine& engine_;
  std::vector<RoutineRecord> routines_;
  std::vector<uint32_t> freeRoutines_;
  size_t liveRoutines_ = 0;
  uint64_t order_ = 0;

  std::vector<CoroutineHandle> nextFrame_;
  std::vector<CoroutineHandle> endOfFrame_;
  std::vector<CoroutineHandle> fixedStep_;
  std::vector<CoroutineHandle> conditions_;
  std::vector<CoroutineHandle> pendingConditions_;
  std::vector<CoroutineHandle> childrenDone_;
  TimedHeap gameTime_;
  TimedHeap realTime_;
  std::vector<Timed> pendingGameTime_;
  std::vector<Timed> pendingRealTime_;

  std::vector<InvokeRecord> invokes_;
  std::vector<uint32_t> freeInvokes_;
  size_t liveInvokes_ = 0;
  std::priority_queue<InvokeEntry, std::vector<InvokeEntry>, std::greater<InvokeEntry>> invokeHeap_;
  std::vector<InvokeEntry> pendingInvokes_;
};

}  // namespace tw
