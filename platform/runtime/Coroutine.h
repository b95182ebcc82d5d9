#pragma once
// Coroutines started on a component: C++20 coroutines returning Routine, stepped by the engine.
//
//   Routine Fade() {
//     co_await NextFrame();                 // one frame
//     co_await WaitForSeconds(2);           // game time
//     co_await WaitForSecondsRealtime(1);   // unscaled time
//     co_await WaitUntil([&] { return done; });
//     co_await Inner();                     // runs Inner to its end first
//   }
//   StartCoroutine(Fade(), "Fade");
//
// A routine runs inside StartCoroutine up to its first wait. Main thread only.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>

namespace tw {

class Scheduler;

// Identifies a started routine; awaiting it waits for that routine to end.
struct CoroutineHandle {
  uint32_t slot = 0;
  uint32_t generation = 0;
  bool valid() const { return generation != 0; }
  bool operator==(const CoroutineHandle&) const = default;
  bool await_ready() const noexcept;
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) const;
  void await_resume() const noexcept {}
};

class Routine {
 public:
  struct promise_type {
    Scheduler* scheduler = nullptr;
    uint32_t slot = 0;
    uint32_t generation = 0;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept;
  };

  Routine() = default;
  explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
  Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = other.handle_;
      other.handle_ = {};
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  // Awaiting a routine from another one starts it as a child on the same owner and waits for its end.
  bool await_ready() const noexcept { return !handle_; }
  // Returns false (the parent goes on at once) when the child ended without waiting.
  bool await_suspend(std::coroutine_handle<promise_type> parent);
  void await_resume() const noexcept {}

  std::coroutine_handle<promise_type> Release() {
    auto h = handle_;
    handle_ = {};
    return h;
  }

 private:
  std::coroutine_handle<promise_type> handle_;
};

using RoutineHandle = std::coroutine_handle<Routine::promise_type>;

// --- what a routine can wait for ---

// Resumes in the next frame's update step.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(RoutineHandle h) const;
  void await_resume() const noexcept {}
};

// Seconds of scaled game time, counted from the current frame; 0 or less resumes next frame.
struct WaitForSeconds {
  explicit WaitForSeconds(double seconds) : seconds(seconds) {}
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(RoutineHandle h) const;
  void await_resume() const noexcept {}
};

// Seconds of unscaled real time (runs while the game is paused by a time scale of 0).
struct WaitForSecondsRealtime {
  explicit WaitForSecondsRealtime(double seconds) : seconds(seconds) {}
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(RoutineHandle h) const;
  void await_resume() const noexcept {}
};

// Resumes after rendering, at the end of the current frame.
struct WaitForEndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(RoutineHandle h) const;
  void await_resume() const noexcept {}
};

// Resumes after the next physics step.
struct WaitForFixedUpdate {
  bool await_ready() const noexcept { return false; }
  void await_suspend(RoutineHandle h) const;
  void await_resume() const noexcept {}
};

// Tested once per frame in the update step; resumes on the first frame it holds.
// The awaiter hands its predicate over to the scheduler when it suspends, so the temporary keeps
// nothing that a compiler which destroys co_await temporaries twice (GCC 12) could free twice.
struct WaitUntil {
  explicit WaitUntil(std::function<bool()> condition) : condition(std::move(condition)) {}
  mutable std::function<bool()> condition;
  bool await_ready() const noexcept { return false; }
  void await_suspend(RoutineHandle h) const;
  void await_resume() const noexcept {}
};

// Tested once per frame in the update step; resumes on the first frame it no longer holds.
struct WaitWhile {
  explicit WaitWhile(std::function<bool()> condition) : condition(std::move(condition)) {}
  mutable std::function<bool()> condition;
  bool await_ready() const noexcept { return false; }
  void await_suspend(RoutineHandle h) const;
  void await_resume() const noexcept {}
};

void AwaitRoutineEnd(const CoroutineHandle& child, RoutineHandle parent);

template <class P>
void CoroutineHandle::await_suspend(std::coroutine_handle<P> h) const {
  AwaitRoutineEnd(*this, RoutineHandle::from_address(h.address()));
}

}  // namespace tw
