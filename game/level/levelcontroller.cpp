/*
 * Prepares the player's vehicle when a level starts. Start gathers the camera object and the HUD,
 * then uses the saved vehicle number as an index into the HUD's player list. The entry found is
 * activated, moved to the start point and brought to rest, in that order.
 */
#include "game/level/levelcontroller.h"

#include "game/level/Gameplayhud.h"
#include "platform/log/Log.h"
#include "platform/physics/Rigidbody.h"
#include "util/PrefsKeys.h"

namespace tw {

TW_REGISTER_COMPONENT(levelcontroller);

void levelcontroller::Reflect(TypeBuilder<levelcontroller>& t) {
  t.Field("gp", &levelcontroller::gp)
      .Field("playerPosition", &levelcontroller::playerPosition)
      .Field("rcc_Cam", &levelcontroller::rcc_Cam)
      .Field("count", &levelcontroller::count);
}

void levelcontroller::Start() {
  rcc_Cam = Ref<GameObject>(engine().FindWithTag("rcccam"));
  count = engine().prefs().GetInt(PrefsKeys::kCount, 0);
  gp = Ref<Gameplayhud>(Gameplayhud::Instance());

  const int vehicle = engine().prefs().GetInt(PrefsKeys::kSelectedVehicleNum, 0);
  const std::vector<Ref<GameObject>>& players = gp->player;
  // The negative test comes first because the index is later cast to an unsigned type. With three
  // players, 0 to 2 pass; 3 is logged and no vehicle is activated or moved here.
  if (vehicle < 0 || vehicle >= static_cast<int>(players.size())) {
    Log::Error("levelcontroller: the HUD has no player " + std::to_string(vehicle) + " among " +
               std::to_string(players.size()));
    return;
  }
  GameObject& chosen = *players[static_cast<size_t>(vehicle)];
  chosen.SetActive(true);
  chosen.transform().SetPositionAndRotation(playerPosition->transform().position(),
                                            playerPosition->transform().rotation());
  // A body keeps the speed it had; the start point begins at rest.
  if (Rigidbody* body = chosen.GetComponent<Rigidbody>()) {
    body->SetVelocity(Vector3::zero());
    body->SetAngularVelocity(Vector3::zero());
  }
}

}  // namespace tw
