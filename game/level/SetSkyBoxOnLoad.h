#pragma once
// Replaces the scene's sky when it starts: `otherSkybox` names a sky preset
// ("day", "evening", "night", "rain").

#include <string>

#include "platform/runtime/Engine.h"

namespace tw {

class SetSkyBoxOnLoad : public Component {
 public:
  std::string otherSkybox = "day";  // sky preset name

  static void Reflect(TypeBuilder<SetSkyBoxOnLoad>& t) { t.Field("otherSkybox", &SetSkyBoxOnLoad::otherSkybox); }
  void Start() override;
};

}  // namespace tw
