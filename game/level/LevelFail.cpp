/*
 * Turns collisions on the vehicle into a countdown of `power` and then a single out-of-power
 * report to the HUD. Start finds the sound object by tag and hides the fire; OnCollisionEnter does
 * the rest, with `power` separating the two phases and `i` closing the second.
 */
#include "game/level/LevelFail.h"

#include "game/flow/SoundManager.h"
#include "game/level/Gameplayhud.h"
#include "platform/log/Log.h"
#include "platform/physics/Collision.h"

namespace tw {

TW_REGISTER_COMPONENT(LevelFail);

void LevelFail::Reflect(TypeBuilder<LevelFail>& t) {
  t.Field("GPH", &LevelFail::GPH)
      .Field("power", &LevelFail::power)
      .Field("i", &LevelFail::i)
      .Field("Fire", &LevelFail::Fire)
      .Field("SoundManager", &LevelFail::SoundManager);
}

void LevelFail::Start() {
  SoundManager = Ref<GameObject>(engine().FindWithTag("Sound"));
  if (Fire) Fire->SetActive(false);
}

void LevelFail::OnCollisionEnter(const Collision& collision) {
  const bool obstacle = collision.gameObject && collision.gameObject->tag() == "Obstacle";
  // The hit that takes `power` from 1 to 0 still returns here. With the default of 5, five
  // obstacle hits are absorbed and the next collision, with whatever object, ends the run.
  if (power > 0) {
    if (obstacle) {
      --power;
      Log::Info("less power  " + std::to_string(power));
    }
    return;
  }
  if (i != 0) return;
  if (tw::SoundManager* sounds = SoundManager ? SoundManager->GetComponent<tw::SoundManager>() : nullptr) {
    sounds->PlaySound(8);
  }
  ++i;
  if (Fire) Fire->SetActive(true);
  Log::Info("powerEnding");
  // The vehicle comes from a level template and the HUD from another, so the link is often
  // made here rather than in the scene.
  Gameplayhud* hud = GPH ? GPH.Get() : Gameplayhud::Instance();
  if (!hud) {
    Log::Error("LevelFail on '" + gameObject().name() + "': no Gameplayhud to report the fail to");
    return;
  }
  hud->ShowFailedDialog(LevelFailReason::OutOfPower);
}

}  // namespace tw
