/*
 * Runs engine frames at a fixed step or paced by the clock, stopping between frames once a quit is
 * requested.
 */
#include "platform/automation/FrameDriver.h"

#include <thread>

namespace tw {

void FrameDriver::Step(int frames) {
  for (int i = 0; i < frames && !engine_.quitRequested(); ++i) engine_.Frame(frameSeconds_);
}

// The 1e-9 slack keeps a rounding error just below the target from costing an extra frame.
void FrameDriver::Advance(double seconds) {
  // Count in frames so that repeated small advances do not drift.
  double target = engine_.time().unscaledTime + seconds - 1e-9;
  while (engine_.time().unscaledTime < target && !engine_.quitRequested()) engine_.Frame(frameSeconds_);
}

void FrameDriver::RunRealtime(int maxFps, const std::function<bool()>& keepGoing,
                              const std::function<void()>& betweenFrames) {
  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  while (!engine_.quitRequested() && (!keepGoing || keepGoing())) {
    auto now = Clock::now();
    double dt = std::chrono::duration<double>(now - last).count();
    last = now;
    engine_.Frame(dt);
    if (betweenFrames) betweenFrames();
    if (maxFps > 0) {
      // Counted from the frame's start, so its work uses up part of the interval: at 50 fps, 5 ms
      // of work leaves 15 ms to sleep.
      auto next = now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / maxFps));
      std::this_thread::sleep_until(next);
    }
  }
}

}  // namespace tw
