/*
 * Hands the configured preset name to the engine's render settings at start.
 */
#include "game/level/SetSkyBoxOnLoad.h"

#include "platform/render/RenderSettings.h"

namespace tw {

TW_REGISTER_COMPONENT(SetSkyBoxOnLoad);

void SetSkyBoxOnLoad::Start() { RenderSettings::Of(engine()).SetSky(otherSkybox); }

}  // namespace tw
