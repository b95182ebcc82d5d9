#pragma once
// Steps an engine at one fixed frame time between a test's checks: a number of frames, or the
// frames that make up a span of seconds.

#include <cmath>

#include "platform/runtime/Engine.h"

namespace tw::test {

// The whole number of frames of `frameSeconds` nearest to `seconds`; zero or less for no time.
inline int FramesIn(double seconds, double frameSeconds) {
  return static_cast<int>(std::lround(seconds / frameSeconds));
}

// Runs `frames` frames of `frameSeconds` each. Unlike FrameDriver::Step it goes on after the game
// asks to quit, so a test sees every frame it asked for.
inline void RunFrames(Engine& engine, int frames, double frameSeconds) {
  for (int i = 0; i < frames; ++i) engine.Frame(frameSeconds);
}

// Runs the frames of `frameSeconds` nearest to `seconds`.
inline void RunFor(Engine& engine, double seconds, double frameSeconds) {
  RunFrames(engine, FramesIn(seconds, frameSeconds), frameSeconds);
}

}  // namespace tw::test
