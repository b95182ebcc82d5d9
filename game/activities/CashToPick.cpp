/*
 * Credits the coins first and gives HUD feedback second, so a scene without a HUD still pays and
 * still removes the object.
 */
#include "game/activities/CashToPick.h"

#include "game/activities/LevelHud.h"
#include "game/flow/PlayerPrefsHandler.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider.h"

namespace tw {

TW_REGISTER_COMPONENT(CashToPick);

void CashToPick::Reflect(TypeBuilder<CashToPick>& t) {
  t.Field("cashToPick", &CashToPick::cashToPick)
      .Field("pickSoundClip", &CashToPick::pickSoundClip)
      .Field("pickedUpFlag", &CashToPick::pickedUpFlag);
}

void CashToPick::OnTriggerEnter(Collider& other) {
  // The flag covers a further contact after the payout, for example from a second collider with
  // the same tag.
  if (!other.CompareTag("PlayerC") || pickedUpFlag) return;
  PlayerPrefsHandler::AddCoins(cashToPick);
  pickedUpFlag = true;
  PlayThroughHud();
  gameObject().SetActive(false);
}

void CashToPick::PlayThroughHud() {
  LevelHud* hud = LevelHud::Find();
  if (!hud) {
    Log::Error("CashToPick on '" + gameObject().name() + "': no Gameplayhud to play '" + pickSoundClip + "'");
    return;
  }
  hud->PlayAudioClip(pickSoundClip);
  hud->ReportCoinsPickedUp(cashToPick);
}

}  // namespace tw
