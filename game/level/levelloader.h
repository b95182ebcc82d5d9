#pragma once
// The level shell of "GamePlay": at creation adds the chosen environment scene additively and
// makes it active once loaded, switches rain on for the rainy levels and creates the chosen
// level from its template; when enabled switches the chosen vehicle on; at start switches the
// boat controls on for levels 1 to 10, points the boat's fisherman at the controls the level is
// driven with (those, or the level's "LeverControls") and the level's docking spots at the
// vehicles (writing "Auto", the driven boat's place among them).

#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/runtime/Engine.h"

namespace tw {

class Gameplayhud;

class levelloader : public Component {
 public:
  std::vector<std::string> levelsArray;  // level template names; entry n - 1 is level n
  Ref<Gameplayhud> GPhud;                // the HUD, found at creation
  std::vector<Ref<GameObject>> ships;    // the vehicles, indexed by vehicle number
  Ref<GameObject> shipControls;          // on-screen boat controls
  Ref<GameObject> rain;                  // rain effect
  Ref<AudioSource> rainaudio;            // rain sound; its object goes on with the rain

  static void Reflect(TypeBuilder<levelloader>& t);
  void Awake() override;
  void OnEnable() override;
  void Start() override;

  // The environment scene for an "EnvironmentNo" value.
  static std::string EnvironmentSceneName(int environmentNo);
  // Whether a level number is played in the rain.
  static bool IsRainyLevel(int level);
  // The level copy made at creation (none before, or when the entry was missing).
  GameObject* levelInstance() const { return levelInstance_.Get(); }

 private:
  Routine ActivateEnvironment(std::string sceneName);
  int SelectedLevel() const;
  Ref<GameObject> levelInstance_;
};

}  // namespace tw
