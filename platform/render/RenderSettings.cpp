/*
 * Holds the current sky preset and fog switch, which a Skybox component drives from its own
 * fields. Fog is pushed on every LateUpdate, the preset only when its name changes, so a sky set
 * directly by game code lasts until then.
 */
#include "platform/render/RenderSettings.h"

#include "platform/log/Log.h"
#include "platform/render/Light.h"
#include "platform/render/Skybox.h"

namespace tw {

TW_REGISTER_COMPONENT(Light);
TW_REGISTER_COMPONENT(Skybox);

RenderSettings::RenderSettings(Engine&) : sky_(*SkyPreset::Named("day")) {}

bool RenderSettings::SetSky(const std::string& presetName) {
  auto preset = SkyPreset::Named(presetName);
  if (!preset) {
    Log::Error("RenderSettings: no sky preset named \"" + presetName + "\" (day, evening, night, rain)");
    return false;
  }
  sky_ = *preset;
  return true;
}

void Skybox::OnEnable() {
  applied_.clear();
  LateUpdate();
}

void Skybox::LateUpdate() {
  RenderSettings& settings = RenderSettings::Of(engine());
  settings.fog = fog;
  if (preset == applied_) return;
  // Recorded even if SetSky refuses the name, so a bad preset is logged once, not every frame.
  applied_ = preset;
  settings.SetSky(preset);
}

void Skybox::SetPreset(std::string name) {
  preset = std::move(name);
  LateUpdate();
}

}  // namespace tw
