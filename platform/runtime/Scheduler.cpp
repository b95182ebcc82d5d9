/*
 * Runs coroutines and delayed method calls on behalf of components. An awaited object hands the
 * suspending coroutine to one of the Wait functions, which files its slot-and-generation handle in
 * a queue; the frame phases later drain those queues through Resume. Finish retires a record and
 * queues a parent that was waiting for it. Timed waits, conditions and delayed calls first land in
 * pending lists that BeginFrame moves to the live queues, so it has to run before such a request
 * can be served. Stopping something leaves its queue entries in place: stale handles fail their
 * lookup and are skipped.
 */
#include "platform/runtime/Scheduler.h"

#include <algorithm>

#include "platform/log/Log.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Engine.h"

namespace tw {

namespace {
// The scheduler that owns the routine being resumed; awaitables find it through the promise.
Scheduler* SchedulerOf(RoutineHandle h) { return h.promise().scheduler; }
}  // namespace

// ---------------------------------------------------------------------------------------------
// Awaitables

void NextFrame::await_suspend(RoutineHandle h) const { SchedulerOf(h)->WaitNextFrame(h); }
void WaitForSeconds::await_suspend(RoutineHandle h) const { SchedulerOf(h)->WaitGameTime(h, seconds); }
void WaitForSecondsRealtime::await_suspend(RoutineHandle h) const { SchedulerOf(h)->WaitRealTime(h, seconds); }
void WaitForEndOfFrame::await_suspend(RoutineHandle h) const { SchedulerOf(h)->WaitEndOfFrame(h); }
void WaitForFixedUpdate::await_suspend(RoutineHandle h) const { SchedulerOf(h)->WaitFixedStep(h); }
void WaitUntil::await_suspend(RoutineHandle h) const { SchedulerOf(h)->WaitCondition(h, std::move(condition), true); }
void WaitWhile::await_suspend(RoutineHandle h) const { SchedulerOf(h)->WaitCondition(h, std::move(condition), false); }

// Awaiting a Routine starts it as a child. A false result from await_suspend makes the parent go
// straight on, so a child that ends without waiting costs its parent no delay.
bool Routine::await_suspend(RoutineHandle parent) { return SchedulerOf(parent)->StartChild(parent, std::move(*this)); }

// Rethrows the active exception to learn its type, then logs it. Since nothing escapes, the
// coroutine goes on to its final suspend point, where Resume finds it done and finishes it like
// one that returned; a waiting parent still continues.
void Routine::promise_type::unhandled_exception() noexcept {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("Exception in coroutine: ") + e.what());
  } catch (...) {
    Log::Error("Exception in coroutine: unknown exception");
  }
}

// True means the awaiting routine does not suspend at all, which is the case for an empty handle
// or a routine that has already ended.
bool CoroutineHandle::await_ready() const noexcept {
  return !valid() || !Engine::Current().scheduler().IsRunning(*this);
}

void AwaitRoutineEnd(const CoroutineHandle& child, RoutineHandle parent) {
  SchedulerOf(parent)->WaitChild(child, parent);
}

// ---------------------------------------------------------------------------------------------
// Routine records

Scheduler::~Scheduler() {
  // Destroys the remaining frames directly instead of through Finish, so no parent gets queued
  // during teardown.
  for (RoutineRecord& r : routines_) {
    if (r.live && r.handle) r.handle.destroy();
    r.live = false;
  }
}

// Turns a handle into its record, or null once that routine has ended. Finish raises the
// generation, so a handle {slot 3, generation 1} stops matching when slot 3 moves to generation 2,
// even if the slot is reused. The pointer holds only until routines_ grows; look it up again after
// running any routine.
Scheduler::RoutineRecord* Scheduler::Lookup(CoroutineHandle h) {
  if (h.slot >= routines_.size()) return nullptr;
  RoutineRecord& r = routines_[h.slot];
  return (r.live && r.generation == h.generation) ? &r : nullptr;
}

const Scheduler::RoutineRecord* Scheduler::Lookup(CoroutineHandle h) const {
  return const_cast<Scheduler*>(this)->Lookup(h);
}

CoroutineHandle Scheduler::HandleOf(RoutineHandle h) const {
  return CoroutineHandle{h.promise().slot, h.promise().generation};
}

CoroutineHandle Scheduler::NewRecord(Component& owner, RoutineHandle handle, std::string name) {
  uint32_t slot;
  if (!freeRoutines_.empty()) {
    slot = freeRoutines_.back();
    freeRoutines_.pop_back();
  } else {
    slot = static_cast<uint32_t>(routines_.size());
    routines_.push_back(RoutineRecord{});
  }
  RoutineRecord& r = routines_[slot];
  r.handle = handle;
  r.owner = &owner;
  r.name = std::move(name);
  r.waitingParent = {};
  r.condition = nullptr;
  r.live = true;
  r.running = false;
  r.stopRequested = false;
  // The promise carries the record's identity, which SchedulerOf and HandleOf read. It must be
  // filled in before the first resume, because the routine may wait or start a child right away.
  handle.promise().scheduler = this;
  handle.promise().slot = slot;
  handle.promise().generation = r.generation;
  ++liveRoutines_;
  CoroutineHandle h{slot, r.generation};
  auto& list = owner.routines_;
  // Forget finished routines now and then so the owner's list stays short.
  if (list.size() >= 16) {
    list.erase(std::remove_if(list.begin(), list.end(), [this](CoroutineHandle x) { return !IsRunning(x); }),
               list.end());
  }
  list.push_back(h);
  return h;
}

// Takes over the coroutine frame and runs it up to its first wait before returning, so the handle
// handed back may already belong to an ended routine.
CoroutineHandle Scheduler::Start(Component& owner, Routine routine, std::string name) {
  RoutineHandle handle = routine.Release();
  if (!handle) return {};
  CoroutineHandle h = NewRecord(owner, handle, std::move(name));
  Resume(h);
  return IsRunning(h) ? h : CoroutineHandle{h.slot, h.generation};
}

bool Scheduler::StartChild(RoutineHandle parent, Routine child) {
  RoutineRecord* p = Lookup(HandleOf(parent));
  RoutineHandle handle = child.Release();
  if (!p || !handle) {
    if (handle) handle.destroy();
    return false;
  }
  // The child takes its parent's owner and name, so StopAll and StopByName reach it too. NewRecord
  // can reallocate routines_, which is why p is not used after this call.
  CoroutineHandle c = NewRecord(*p->owner, handle, p->name);
  // Has to be set before the child runs, since Finish reads it to find out whom to wake.
  Lookup(c)->waitingParent = HandleOf(parent);
  Resume(c);
  // When the child already ended, Finish queued the parent; report that it may continue now.
  if (!IsRunning(c)) {
    // The parent continues through the false result, so its queued entry is removed; otherwise it
    // would be resumed a second time, out of some later wait.
    childrenDone_.erase(std::remove(childrenDone_.begin(), childrenDone_.end(), HandleOf(parent)), childrenDone_.end());
    return false;
  }
  return true;
}

bool Scheduler::IsRunning(CoroutineHandle handle) const { return Lookup(handle) != nullptr; }

void Scheduler::Resume(CoroutineHandle h) {
  RoutineRecord* r = Lookup(h);
  // Ignores handles of ended routines left in a queue, and a routine that is already on the call
  // stack, because resuming a coroutine that is not suspended is undefined.
  if (!r || r->running) return;
  r->running = true;
  RoutineHandle handle = r->handle;
  handle.resume();
  // The records vector may have grown while the routine ran.
  r = Lookup(h);
  if (!r) return;
  r->running = false;
  if (handle.done() || r->stopRequested) Finish(h);
}

// Ends a routine: frees its slot, destroys its frame and queues its parent. A second call with the
// same handle does nothing, as the lookup fails by then.
void Scheduler::Finish(CoroutineHandle h) {
  RoutineRecord* r = Lookup(h);
  if (!r) return;
  if (r->running) {
    // A routine that stops itself ends once it suspends.
    r->stopRequested = true;
    return;
  }
  CoroutineHandle parent = r->waitingParent;
  RoutineHandle handle = r->handle;
  // The record is fully released before the frame is destroyed, because destructors of the
  // coroutine's locals may call back into the scheduler and must find this routine gone.
  r->live = false;
  r->handle = {};
  r->condition = nullptr;
  r->owner = nullptr;
  ++r->generation;
  freeRoutines_.push_back(h.slot);
  --liveRoutines_;
  handle.destroy();
  // The parent is only queued, not resumed here; RunUpdateStep picks it up. A parent that was
  // itself stopped is left out.
  if (parent.valid() && IsRunning(parent)) childrenDone_.push_back(parent);
}

// A suspended routine ends at once, a running one when it next suspends. In both cases a parent
// waiting for it continues.
void Scheduler::Stop(CoroutineHandle handle) { Finish(handle); }

void Scheduler::StopAll(Component& owner) {
  // Takes the list away from the owner first, so that routines started by destructors during the
  // loop cannot change the vector being walked.
  auto list = std::move(owner.routines_);
  owner.routines_.clear();
  for (CoroutineHandle h : list) {
    if (RoutineRecord* r = Lookup(h); r && r->owner == &owner) {
      // A child waited on by a parent goes with it; its parent is also in this list.
      r->waitingParent = {};
      Finish(h);
    }
  }
}

void Scheduler::StopByName(Component& owner, std::string_view name) {
  // Walks a copy, as destroying a frame can run code that changes the owner's list.
  for (CoroutineHandle h : std::vector<CoroutineHandle>(owner.routines_)) {
    if (RoutineRecord* r = Lookup(h); r && r->owner == &owner && r->name == name) Finish(h);
  }
}

// ---------------------------------------------------------------------------------------------
// Waits

void Scheduler::WaitNextFrame(RoutineHandle h) { nextFrame_.push_back(HandleOf(h)); }

// Due times are absolute: at game time 10.0 a wait of 0.5 is due at 10.5 and resumes in the first
// update step whose time has reached that. The shared order_ counter keeps equal due times in
// request order.
void Scheduler::WaitGameTime(RoutineHandle h, double seconds) {
  pendingGameTime_.push_back(Timed{engine_.time().time + seconds, order_++, HandleOf(h)});
}

void Scheduler::WaitRealTime(RoutineHandle h, double seconds) {
  pendingRealTime_.push_back(Timed{engine_.time().realtimeSinceStartup + seconds, order_++, HandleOf(h)});
}

void Scheduler::WaitEndOfFrame(RoutineHandle h) { endOfFrame_.push_back(HandleOf(h)); }
void Scheduler::WaitFixedStep(RoutineHandle h) { fixedStep_.push_back(HandleOf(h)); }

// The condition lives in the record and the queue holds just the handle, so Finish can drop the
// condition without searching the queue.
void Scheduler::WaitCondition(RoutineHandle h, std::function<bool()> condition, bool resumeWhen) {
  RoutineRecord* r = Lookup(HandleOf(h));
  if (!r) return;
  r->condition = std::move(condition);
  r->resumeWhen = resumeWhen;
  pendingConditions_.push_back(HandleOf(h));
}

void Scheduler::WaitChild(CoroutineHandle child, RoutineHandle parent) {
  CoroutineHandle p = HandleOf(parent);
  if (RoutineRecord* c = Lookup(child)) {
    c->waitingParent = p;
  } else {
    // Nothing to wait for: continue in this frame's update step (or the next one).
    childrenDone_.push_back(p);
  }
}

// ---------------------------------------------------------------------------------------------
// Frame phases

void Scheduler::ResumeList(std::vector<CoroutineHandle>& list) {
  std::vector<CoroutineHandle> batch;
  // Swapping first means a routine that waits on the same list again joins the next batch instead
  // of being resumed twice in this one.
  batch.swap(list);
  for (CoroutineHandle h : batch) Resume(h);
}

// Ends even if a routine keeps asking for zero-second waits, because new timed waits go to the
// pending lists and not to this heap.
void Scheduler::ResumeDue(TimedHeap& heap, double now) {
  while (!heap.empty() && heap.top().due <= now) {
    CoroutineHandle h = heap.top().routine;
    heap.pop();
    Resume(h);
  }
}

void Scheduler::RunAfterFixedStep() { ResumeList(fixedStep_); }

void Scheduler::RunUpdateStep() {
  ResumeList(nextFrame_);
  ResumeDue(gameTime_, engine_.time().time);
  ResumeDue(realTime_, engine_.time().realtimeSinceStartup);
  if (!conditions_.empty()) {
    std::vector<CoroutineHandle> batch;
    batch.swap(conditions_);
    for (CoroutineHandle h : batch) {
      RoutineRecord* r = Lookup(h);
      if (!r) continue;
      bool holds = false;
      engine_.Guard(r->owner, "WaitUntil", [&] { holds = r->condition && r->condition(); });
      // The condition may have stopped its own routine, so the record is looked up afresh.
      r = Lookup(h);
      if (!r) continue;
      // resumeWhen is true for WaitUntil and false for WaitWhile: a WaitWhile condition that
      // returns false gives false == false, and the routine resumes.
      if (holds == r->resumeWhen) {
        r->condition = nullptr;
        Resume(h);
      } else {
        conditions_.push_back(h);
      }
    }
  }
  // Parents of routines that just ended continue in the same step.
  while (!childrenDone_.empty()) ResumeList(childrenDone_);
  FireInvokes();
}

void Scheduler::RunEndOfFrame() { ResumeList(endOfFrame_); }

void Scheduler::BeginFrame() {
  for (const Timed& t : pendingGameTime_) gameTime_.push(t);
  for (const Timed& t : pendingRealTime_) realTime_.push(t);
  for (const InvokeEntry& e : pendingInvokes_) invokeHeap_.push(e);
  pendingGameTime_.clear();
  pendingRealTime_.clear();
  pendingInvokes_.clear();
  conditions_.insert(conditions_.end(), pendingConditions_.begin(), pendingConditions_.end());
  pendingConditions_.clear();
}

// ---------------------------------------------------------------------------------------------
// Delayed calls

void Scheduler::Invoke(Component& target, std::string_view method, double delay, double repeatRate) {
  uint32_t slot;
  if (!freeInvokes_.empty()) {
    slot = freeInvokes_.back();
    freeInvokes_.pop_back();
  } else {
    slot = static_cast<uint32_t>(invokes_.size());
    invokes_.push_back(InvokeRecord{});
  }
  InvokeRecord& r = invokes_[slot];
  r.target = Ref<Component>(&target);
  r.method = std::string(method);
  // A negative delay counts as zero. Even then the call waits for the next BeginFrame, as its
  // entry starts in the pending list.
  r.due = engine_.time().time + std::max(0.0, delay);
  // A negative rate means the call fires once; zero repeats it every time the delayed calls are
  // served in a new frame.
  r.repeat = repeatRate;
  r.live = true;
  ++liveInvokes_;
  pendingInvokes_.push_back(InvokeEntry{r.due, order_++, slot, r.generation});
}

void Scheduler::CancelInvoke(const Component& target, std::string_view method) {
  for (uint32_t i = 0; i < invokes_.size(); ++i) {
    InvokeRecord& r = invokes_[i];
    if (r.live && r.target.Get() == &target && (method.empty() || r.method == method)) {
      r.live = false;
      // The heap entry stays behind; the raised generation makes FireInvokes skip it, even when
      // the slot already holds another call.
      ++r.generation;
      freeInvokes_.push_back(i);
      --liveInvokes_;
    }
  }
}

bool Scheduler::IsInvoking(const Component& target, std::string_view method) const {
  for (const InvokeRecord& r : invokes_) {
    if (r.live && r.target.Get() == &target && (method.empty() || r.method == method)) return true;
  }
  return false;
}

void Scheduler::FireInvokes() {
  // Delayed calls never fire while the game is stopped.
  if (engine_.time().appliedTimeScale <= 0.0f) return;
  double now = engine_.time().time;
  while (!invokeHeap_.empty() && invokeHeap_.top().due <= now) {
    InvokeEntry e = invokeHeap_.top();
    invokeHeap_.pop();
    if (e.slot >= invokes_.size()) continue;
    InvokeRecord* r = &invokes_[e.slot];
    if (!r->live || r->generation != e.generation) continue;
    Component* target = r->target.Get();
    // Copied because the record may be reused or moved while the method runs.
    std::string method = r->method;
    if (!target) {
      r->live = false;
      ++r->generation;
      freeInvokes_.push_back(e.slot);
      --liveInvokes_;
      continue;
    }
    if (r->repeat >= 0.0) {
      // Counts from the planned time, not from now, so late frames cause no drift: due at 2.0 with
      // a rate of 0.5 and fired at 2.1, the next call is due at 2.5. Going through the pending
      // list limits a repeating call to one firing per frame, however long the frame was.
      r->due = e.due + std::max(r->repeat, 0.0);
      pendingInvokes_.push_back(InvokeEntry{r->due, order_++, e.slot, r->generation});
    } else {
      // A single call is released before it runs, so the method no longer counts as pending and
      // may schedule itself again.
      r->live = false;
      ++r->generation;
      freeInvokes_.push_back(e.slot);
      --liveInvokes_;
    }
    // The name is resolved at firing time, so an unknown method is reported here and not by
    // Invoke; a repeating one is reported at each firing.
    const MethodInfo* m = target->type().FindMethod(method, 0);
    if (!m) {
      Log::Error("Trying to Invoke method: " + target->type().name + "." + method + " couldn't be called.");
      continue;
    }
    engine_.Guard(target, method.c_str(), [&] { m->invoke(*target, {}); });
  }
}

}  // namespace tw
