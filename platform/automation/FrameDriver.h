#pragma once
// Drives the engine's frames: a deterministic headless form that steps at a fixed frame time
// (tests, automation, the demo) and a real-time form for a running game.

#include <chrono>
#include <functional>

#include "platform/runtime/Engine.h"

namespace tw {

class FrameDriver {
 public:
  FrameDriver(Engine& engine, double frameSeconds) : engine_(engine), frameSeconds_(frameSeconds) {}

  double frameSeconds() const { return frameSeconds_; }
  // Runs `frames` frames of `frameSeconds` each; stops early when the game asks to quit.
  void Step(int frames);
  // Runs frames until `seconds` of unscaled time have passed.
  void Advance(double seconds);
  // Runs in real time until the game quits or `keepGoing` returns false; `betweenFrames` runs
  // after every frame (automation requests from a socket). `maxFps` caps the rate (0: none).
  void RunRealtime(int maxFps, const std::function<bool()>& keepGoing, const std::function<void()>& betweenFrames);

 private:
  Engine& engine_;
  double frameSeconds_;
};

}  // namespace tw
