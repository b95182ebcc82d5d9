#include "game/level/levelloader.h"

#include "game/activities/FishingManControler.h"
#include "game/activities/TRACTOR_LOCATION.h"
#include "game/flow/Constant.h"
#include "game/level/Gameplayhud.h"
#include "platform/device/Application.h"
#include "platform/log/Log.h"
#include "platform/runtime/Time.h"
#include "util/PrefsKeys.h"

namespace tw {

TW_REGISTER_COMPONENT(levelloader);

void levelloader::Reflect(TypeBuilder<levelloader>& t) {
  t.Field("levelsArray", &levelloader::levelsArray)
      .Field("GPhud", &levelloader::GPhud)
      .Field("ships", &levelloader::ships)
      .Field("shipControls", &levelloader::shipControls)
      .Field("rain", &levelloader::rain)
      .Field("rainaudio", &levelloader::rainaudio);
}

std::string levelloader::EnvironmentSceneName(int environmentNo) {
  return environmentNo != 0 ? "Environment_2" : "Environment_1";
}

bool levelloader::IsRainyLevel(int level) { return Constant::IsRainyLevel(level); }

int levelloader::SelectedLevel() const {
  // The HUD reads "Selected_level" in its own creation step; without a HUD the key itself decides.
  if (Gameplayhud* hud = GPhud.Get()) return hud->selectedLevel;
  return engine().prefs().GetInt(PrefsKeys::kSelectedLevel, 1);
}

void levelloader::Awake() {
  Application::SetTargetFrameRate(300);
  GPhud = Ref<Gameplayhud>(Gameplayhud::Instance());

  const std::string environment = EnvironmentSceneName(engine().prefs().GetInt(PrefsKeys::kEnvironmentNo, 0));
  engine().scenes().LoadSceneAsync(environment, LoadSceneMode::Additive);
  StartCoroutine(ActivateEnvironment(environment), "ActivateEnvironment");

  if (IsRainyLevel(SelectedLevel())) {
    if (GameObject* r = rain.Get()) r->SetActive(true);
    if (AudioSource* sound = rainaudio.Get()) sound->gameObject().SetActive(true);
  }

  const int level = engine().prefs().GetInt(PrefsKeys::kSelectedLevel, 1);
  if (level < 1 || level > static_cast<int>(levelsArray.size())) {
    Log::Error("levelloader: no level template for Selected_level " + std::to_string(level) + " (" +
               std::to_string(levelsArray.size()) + " levels)");
    return;
  }
  GameObject* copy = engine().InstantiateTemplate(levelsArray[static_cast<size_t>(level - 1)]);
  if (!copy) return;
  copy->transform().SetPositionAndRotation(Vector3::zero(), Quaternion::identity());
  levelInstance_ = Ref<GameObject>(copy);
}

void levelloader::OnEnable() {
  const int vehicle = engine().prefs().GetInt(PrefsKeys::kSelectedVehicleNum, 0);
  if (vehicle < 0 || vehicle >= static_cast<int>(ships.size())) {
    Log::Error("levelloader: no vehicle " + std::to_string(vehicle) + " among " + std::to_string(ships.size()));
    return;
  }
  ships[static_cast<size_t>(vehicle)]->SetActive(true);
}

void levelloader::Start() {
  const int level = SelectedLevel();
  Log::Info("Selected level" + std::to_string(level));
  GameObject* controls = nullptr;
  if (Constant::UsesPedalControls(level)) {
    controls = shipControls.Get();
    if (controls) controls->SetActive(true);
  } else if (GameObject* copy = levelInstance_.Get()) {
    if (Transform* levers = copy->transform().Find("LeverControls")) controls = &levers->gameObject();
  }
  // The fisherman hides the controls while he fishes and shows them again after; a boat template
  // cannot name the HUD or the level, so the driven boat is pointed at them here.
  const int vehicle = engine().prefs().GetInt(PrefsKeys::kSelectedVehicleNum, 0);
  GameObject* ship =
      vehicle >= 0 && vehicle < static_cast<int>(ships.size()) ? ships[static_cast<size_t>(vehicle)].Get() : nullptr;
  if (!ship) return;
  if (auto* fisherman = ship->GetComponent<FishingManControler>(); fisherman && controls) {
    fisherman->ShipControls = Ref<GameObject>(controls);
  }
  // A docking spot places "the vehicle in use": the child "Auto" of the vehicles' holder. The
  // level cannot name the holder, and nothing else says which child is driven, so both are set
  // here from the boat just switched on.
  GameObject* copy = levelInstance_.Get();
  Transform* holder = ship->transform().parent();
  if (!copy || !holder) return;
  bool docking = false;
  for (TRACTOR_LOCATION* spot : copy->GetComponentsInChildren<TRACTOR_LOCATION>(true)) {
    if (!spot->_Limos) spot->_Limos = Ref<GameObject>(&holder->gameObject());
    docking = true;
  }
  if (docking) engine().prefs().SetInt(PrefsKeys::kAuto, ship->transform().GetSiblingIndex());
}

Routine levelloader::ActivateEnvironment(std::string sceneName) {
  // Polls once per frame until the additive load has finished; a scene that never loads keeps it
  // waiting, which costs one lookup per frame and nothing else.
  for (;;) {
    co_await WaitForSeconds(Time::DeltaTime());
    SceneInfo scene = engine().scenes().GetSceneByName(sceneName);
    if (scene.IsValid() && scene.loaded) {
      engine().scenes().SetActiveScene(sceneName);
      co_return;
    }
  }
}

}  // namespace tw
