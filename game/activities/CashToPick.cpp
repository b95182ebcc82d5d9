#include "game/activities/CashToPick.h"

#include "game/flow/PrefsKeys.h"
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
  if (!other.CompareTag("PlayerC") || pickedUpFlag) return;
  PreferenceStore& prefs = engine().prefs();
  prefs.SetInt(PrefsKeys::kCoins, prefs.GetInt(PrefsKeys::kCoins, 0) + cashToPick);
  pickedUpFlag = true;
  PlayThroughHud();
  gameObject().SetActive(false);
}

void CashToPick::PlayThroughHud() {
  // The HUD belongs to the level code; it is reached by its registered name and method.
  const TypeInfo* hudType = TypeRegistry::Get().Find("Gameplayhud");
  const MethodInfo* play = hudType ? hudType->FindMethod("PlayAudioClip", 1) : nullptr;
  std::vector<Component*> huds = hudType ? engine().FindObjectsOfType(*hudType) : std::vector<Component*>{};
  if (!play || huds.empty()) {
    Log::Error("CashToPick on '" + gameObject().name() + "': no Gameplayhud to play '" + pickSoundClip + "'");
    return;
  }
  play->invoke(*huds.front(), {Json(pickSoundClip)});
}

}  // namespace tw
