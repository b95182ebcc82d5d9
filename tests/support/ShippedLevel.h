#pragma once
// "GamePlay" from the shipped content, loaded with the real scene loader, with one level, sea and
// boat chosen and the objective closed: the level as a player meets it.

#include <string>

#include "game/level/Gameplayhud.h"
#include "platform/runtime/Engine.h"

namespace tw::test {

class ShippedLevel {
 public:
  static constexpr double kStep = 0.02;

  ShippedLevel(int level, int environment, int vehicle = 0) : engine_(Options()) {
    engine_.settings().LoadFile(engine_.contentDir() / "settings.json");
    engine_.scenes().SetBuildList(
        {"Splash", "Menu", "MainMenu", "VehicleSelect", "GamePlay", "Environment_1", "Environment_2", "GameOver"});
    engine_.prefs().SetInt("Selected_level", level);
    engine_.prefs().SetInt("EnvironmentNo", environment);
    engine_.prefs().SetInt("SelectedVehicleNum", vehicle);
    loaded_ = engine_.scenes().LoadSceneNow("GamePlay");
    Run(5);
    if (Gameplayhud* hud = Gameplayhud::Instance()) hud->CloseObjectiveDialog();
    Run(2);
  }
  static EngineOptions Options() {
    EngineOptions options;
    options.contentDir = TIDEWATER_CONTENT_DIR;
    return options;
  }
  void Run(int steps) {
    for (int i = 0; i < steps; ++i) engine_.Frame(kStep);
  }
  void RunSeconds(double s) { Run(static_cast<int>(s / kStep + 0.5)); }
  bool SceneLoaded(const std::string& name) {
    const SceneInfo info = engine_.scenes().GetSceneByName(name);
    return info.IsValid() && info.loaded;
  }
  // The HUD object at `path` below the HUD's canvas ("LevelFail/Card/Reason"), active or not.
  GameObject* Hud(const std::string& path) {
    GameObject* root = engine_.Find("GameplayHUD");
    Transform* found = root ? root->transform().Find("Canvas/" + path) : nullptr;
    return found ? &found->gameObject() : nullptr;
  }
  Engine& engine() { return engine_; }
  bool loaded() const { return loaded_; }

 private:
  Engine engine_;
  bool loaded_ = false;
};

}  // namespace tw::test
