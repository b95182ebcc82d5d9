#pragma once
// A platform facility stepped by the engine's frame (physics, web requests, input, rendering).

namespace tw {

class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  // Start of the frame, before pending initialisation (deliver queued completions here).
  virtual void BeginFrame() {}
  // After the fixed-step hooks of one physics step: step the simulation and raise contacts.
  virtual void FixedStep(float dt) { (void)dt; }
  // Input events of the frame, before the update hooks.
  virtual void PollInput() {}
  // After the frame's destroys, before end-of-frame coroutines.
  virtual void Render() {}
  // Last thing of the frame.
  virtual void EndFrame() {}
};

}  // namespace tw
