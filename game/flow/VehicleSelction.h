#pragma once
// The vehicle-selection screen: steps through the vehicles one at a time, buys locked ones with
// coins, and starts the level with the vehicle shown ("VehicleBuy" + index, "SelectedVehicleNum",
// "Coins" in the preference store). Button handlers; main thread only.

#include <cstdint>
#include <vector>

#include "platform/math/Math.h"
#include "platform/runtime/Engine.h"

namespace tw {

class SceneLoader;
class Text;

class VehicleSelction : public Component {
 public:
  std::vector<Ref<GameObject>> Vehicles;  // the vehicles by index; exactly one is shown
  std::vector<int32_t> prices;            // coin price of each vehicle, same index
  int32_t vehicleindex = 0;               // index of the vehicle shown
  Ref<GameObject> playButton;             // start button
  Ref<GameObject> BuyButton;              // buy button
  Ref<Text> BuyButtonText;                // label of the buy button
  int32_t i = 0;                          // world units a vehicle rises when stepped forward past
  Ref<GameObject> SM;                     // the object tagged "Sound", found at start
  Ref<SceneLoader> sceneLoader;           // the scene's inactive loader
  Ref<GameObject> Loading;                // held for the scene
  Vector3 pos;                            // held for the scene
  Ref<GameObject> Jungle;                 // held for the scene

  static void Reflect(TypeBuilder<VehicleSelction>& t);

  void Awake() override;
  void Start() override;

  void ShowNextVehilce();
  void ShowPreviousVehilce();
  void PurchaseVehicle();
  void PlayGame();
  void ShowMainMenu();

  // "Coins" read and written directly in the preference store (default 0; no coin event).
  static int32_t userCoins();
  static void SetUserCoins(int32_t value);

 private:
  // Plays the click sound on the "Sound" object; a missing one only costs the sound.
  void PlayClick();
  // Play or buy button for the vehicle now shown.
  void UpdateButtons();
  // The vehicle at `index`, or nullptr (logged) when the list has no live object there.
  GameObject* VehicleAt(int32_t index) const;
  // Sets the loader's target and starts it.
  void Load(const char* sceneName);
};

}  // namespace tw
