#pragma once
// What draws the SDKs' own screens above the game (full-screen ads, banners, the consent form,
// the mediation debugger), as the phone SDKs do. A library that draws them registers its start at
// static initialisation; the ad SDKs and the consent SDK start it on the engine they join, so every
// engine that uses them shows them. Without one (the SDKs' own tests) nothing is drawn.
// Main thread only.

namespace tw {

class Engine;

class SdkScreens {
 public:
  // Starts the screens on an engine; runs while an SDK service is being made, so it must not ask
  // the engine for the SDK services.
  using Starter = void (*)(Engine& engine);

  // Registers the start (the last one wins); true, to initialise a static with.
  static bool Register(Starter starter);
  // Runs the registered start on `engine`, if there is one.
  static void Start(Engine& engine);
};

}  // namespace tw
