#pragma once
// Scene data's way to pick the environment: sets RenderSettings' sky preset when enabled and
// whenever `preset` changes.

#include <string>

#include "platform/runtime/Component.h"

namespace tw {

class Skybox : public Component {
 public:
  std::string preset = "day";  // "day", "evening", "night", "rain"
  bool fog = true;

  void OnEnable() override;
  void LateUpdate() override;
  void SetPreset(std::string name);

  static void Reflect(TypeBuilder<Skybox>& t) {
    t.Field("preset", &Skybox::preset).Field("fog", &Skybox::fog).Method("SetPreset", &Skybox::SetPreset);
  }

 private:
  std::string applied_;
};

}  // namespace tw
