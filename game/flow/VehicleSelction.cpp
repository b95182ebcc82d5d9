/*
 * Steps an index through a list of vehicles and keeps the visible object, the play or buy button
 * and the price label in line with it. A step hides the old vehicle, moves the index, shows the
 * new one and then refreshes the buttons from the stored ownership flags. A purchase checks the
 * price list and the balance before it writes the flag and takes the coins. Scene changes go
 * through the scene's loader object, which is given a target and then switched on.
 */
#include "game/flow/VehicleSelction.h"

#include <string>

#include "game/flow/PlayerPrefsHandler.h"
#include "game/flow/SceneLoader.h"
#include "platform/log/Log.h"
#include "platform/math/Mathf.h"
#include "platform/ui/Text.h"
#include "util/PrefsKeys.h"

namespace tw {

TW_REGISTER_COMPONENT(VehicleSelction);

namespace {

// The click sound's id in SoundManager.PlaySound.
constexpr int kClickSoundId = 0;

void SetShown(const Ref<GameObject>& object, bool shown) {
  if (GameObject* g = object.Get()) g->SetActive(shown);
}

}  // namespace

void VehicleSelction::Reflect(TypeBuilder<VehicleSelction>& t) {
  t.Field("Vehicles", &VehicleSelction::Vehicles)
      .Field("prices", &VehicleSelction::prices)
      .Field("vehicleindex", &VehicleSelction::vehicleindex)
      .Field("playButton", &VehicleSelction::playButton)
      .Field("BuyButton", &VehicleSelction::BuyButton)
      .Field("BuyButtonText", &VehicleSelction::BuyButtonText)
      .Field("i", &VehicleSelction::i)
      .Field("SM", &VehicleSelction::SM)
      .Field("sceneLoader", &VehicleSelction::sceneLoader)
      .Field("Loading", &VehicleSelction::Loading)
      .Field("pos", &VehicleSelction::pos)
      .Field("Jungle", &VehicleSelction::Jungle);
  t.Method("ShowNextVehilce", &VehicleSelction::ShowNextVehilce)
      .Method("ShowPreviousVehilce", &VehicleSelction::ShowPreviousVehilce)
      .Method("PurchaseVehicle", &VehicleSelction::PurchaseVehicle)
      .Method("PlayGame", &VehicleSelction::PlayGame)
      .Method("ShowMainMenu", &VehicleSelction::ShowMainMenu);
}

void VehicleSelction::Awake() { Time::SetTimeScale(1.0f); }

void VehicleSelction::Start() {
  SM = Ref<GameObject>(engine().FindWithTag("Sound"));
  SetShown(BuyButton, false);
  // Vehicle 0 is marked as owned on every start, so UpdateButtons offers play for it even on a
  // fresh preference store.
  engine().prefs().SetInt(PrefsKeys::Key(PrefsKeys::kVehicleBuyPrefix, 0), 1);
}

void VehicleSelction::ShowNextVehilce() {
  PlayClick();
  // Stepping stops at the end instead of wrapping: with 5 vehicles, index 4 gives 5 >= 5 and
  // returns after the click has sounded. An empty list returns here too, since 0 + 1 >= 0.
  if (vehicleindex + 1 >= static_cast<int32_t>(Vehicles.size())) return;
  if (GameObject* shown = VehicleAt(vehicleindex)) {
    shown->SetActive(false);
    Transform& t = shown->transform();
    t.SetPosition(t.position() + Vector3{0.0f, static_cast<float>(i), 0.0f});
  }
  // The index moves between hiding and showing because both lookups use it, and UpdateButtons
  // below must see the new value.
  ++vehicleindex;
  if (GameObject* next = VehicleAt(vehicleindex)) next->SetActive(true);
  Log::Info("Vehicleindex" + std::to_string(vehicleindex));
  UpdateButtons();
}

void VehicleSelction::ShowPreviousVehilce() {
  PlayClick();
  if (vehicleindex - 1 < 0) return;
  if (GameObject* shown = VehicleAt(vehicleindex)) shown->SetActive(false);
  --vehicleindex;
  if (GameObject* previous = VehicleAt(vehicleindex)) previous->SetActive(true);
  Log::Info("Vehicleindex" + std::to_string(vehicleindex));
  UpdateButtons();
}

void VehicleSelction::PurchaseVehicle() {
  PlayClick();
  // vehicleindex is scene data and the price list may be shorter than the vehicle list: with no
  // price there is nothing to sell, and nothing is bought.
  if (vehicleindex < 0 || vehicleindex >= static_cast<int32_t>(prices.size())) {
    Log::Error("VehicleSelction: no price for vehicle " + std::to_string(vehicleindex));
    return;
  }
  const int32_t price = prices[static_cast<size_t>(vehicleindex)];
  const int32_t coins = userCoins();
  // An exact balance is enough: 500 coins buy a vehicle priced 500 and leave 0.
  if (coins < price) {
    Log::Info("Not Enough Coins");
    return;
  }
  SetShown(playButton, true);
  SetShown(BuyButton, false);
  // This is the flag UpdateButtons reads, so the vehicle still counts as owned when the player
  // steps away and comes back.
  engine().prefs().SetInt(PrefsKeys::Key(PrefsKeys::kVehicleBuyPrefix, vehicleindex), 1);
  SetUserCoins(Mathf::SaturatingSub(coins, price));
}

void VehicleSelction::PlayGame() {
  PlayClick();
  // The choice is stored before the load is started, so it is already in the preferences when the
  // next scene opens.
  engine().prefs().SetInt(PrefsKeys::kSelectedVehicleNum, vehicleindex);
  Log::Info("VehicleSelected" + std::to_string(vehicleindex));
  Load("GamePlay");
}

void VehicleSelction::ShowMainMenu() {
  PlayClick();
  Load("MainMenu");
}

int32_t VehicleSelction::userCoins() { return PlayerPrefsHandler::Coins(); }

void VehicleSelction::SetUserCoins(int32_t value) { PlayerPrefsHandler::SetCoins(value); }

void VehicleSelction::PlayClick() {
  // The sound manager is another scene's service: by message, so a missing one (or one that is
  // not there yet) leaves the button working without its click.
  if (GameObject* sound = SM.Get()) sound->SendMessage("PlaySound", Json(kClickSoundId));
}

void VehicleSelction::UpdateButtons() {
  // An absent key reads as 0, so a vehicle that was never bought counts as locked; just the value
  // 1 means owned.
  const bool owned = engine().prefs().GetInt(PrefsKeys::Key(PrefsKeys::kVehicleBuyPrefix, vehicleindex), 0) == 1;
  if (owned) {
    SetShown(playButton, true);
    SetShown(BuyButton, false);
    return;
  }
  SetShown(playButton, false);
  SetShown(BuyButton, true);
  if (Text* label = BuyButtonText.Get()) {
    const bool priced = vehicleindex >= 0 && vehicleindex < static_cast<int32_t>(prices.size());
    const int32_t price = priced ? prices[static_cast<size_t>(vehicleindex)] : 0;
    label->text = "BUY : " + std::to_string(price) + " $ ";
  }
}

GameObject* VehicleSelction::VehicleAt(int32_t index) const {
  GameObject* vehicle = index >= 0 && index < static_cast<int32_t>(Vehicles.size())
                            ? Vehicles[static_cast<size_t>(index)].Get()
                            : nullptr;
  if (!vehicle) Log::Error("VehicleSelction: no vehicle at index " + std::to_string(index));
  return vehicle;
}

void VehicleSelction::Load(const char* sceneName) {
  SceneLoader* loader = sceneLoader.Get();
  if (!loader) {
    Log::Error(std::string("VehicleSelction: no scene loader to load \"") + sceneName + "\"");
    return;
  }
  // The target has to be in place before the object is activated, because activation is what
  // starts the loader.
  loader->sceneName_s = sceneName;
  loader->gameObject().SetActive(true);
}

}  // namespace tw
