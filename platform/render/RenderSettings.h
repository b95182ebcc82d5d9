#pragma once
// The environment of the world per engine: sky preset, fog and ambient light. Game code switches
// presets ("day", "evening", "night", "rain") through it, or through a Skybox component in scene data.
// Main thread only.

#include <string>

#include "platform/render/SkyPreset.h"
#include "platform/runtime/Engine.h"

namespace tw {

class RenderSettings final : public EngineService {
 public:
  explicit RenderSettings(Engine&);

  // Switches the sky, sun, ambient and fog to a named preset; an unknown name is refused (logged).
  bool SetSky(const std::string& presetName);
  const SkyPreset& sky() const { return sky_; }
  SkyPreset& mutableSky() { return sky_; }
  bool fog = true;

  static RenderSettings& Of(Engine& engine) { return engine.GetService<RenderSettings>(); }

 private:
  SkyPreset sky_;
};

}  // namespace tw
