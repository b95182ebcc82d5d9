// Automation command of the gameplay HUD: `hud.state`, what the player is told during and after a
// level — whether it is in play or paused, what ended a failed run, the power meter and its
// message, the coin total on screen, and the level's catches and pickups.

#include "game/flow/CoinCounter.h"
#include "game/flow/Constant.h"
#include "game/level/Gameplayhud.h"
#include "game/level/HazardMeter.h"
#include "platform/automation/AutomationServer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace tw {
namespace {

// A switch without a default, so a compiler that checks enum switches can warn when a new reason
// is added. Unknown breaks out to share the fallback with values outside the enum.
const char* ReasonName(LevelFailReason reason) {
  switch (reason) {
    case LevelFailReason::TimeUp:
      return "timeUp";
    case LevelFailReason::OutOfPower:
      return "outOfPower";
    case LevelFailReason::HitByTraffic:
      return "hitByTraffic";
    case LevelFailReason::Unknown:
      break;
  }
  return "unknown";
}

// False for an unset reference, and also for an object switched on beneath an inactive parent,
// since the whole hierarchy counts.
Json Shown(const Ref<GameObject>& object) { return object && object->activeInHierarchy(); }

Json HudStateCommand(Engine& engine, const Json& request) {
  (void)request;
  Gameplayhud* hud = Gameplayhud::Instance();
  // Nearly all of the reply is read through the HUD, so its absence is an error and not an empty
  // state.
  if (!hud) throw AutomationError("no Gameplayhud in the loaded scenes");
  Json state = Json::object();
  state["level"] = hud->selectedLevel;
  state["inPlay"] = hud->InPlay();
  state["paused"] = Shown(hud->PauseDialog);
  state["objective"] = Shown(hud->Objectivedialog);
  state["complete"] = Shown(hud->LevelComplete);
  state["failed"] = Shown(hud->LevelFail);
  state["winsReported"] = hud->winsReported();
  state["failsReported"] = hud->failsReported();
  // The stored reason means something only after a fail was reported; until then the field is
  // null, which differs from "unknown".
  state["failReason"] = hud->failsReported() > 0 ? Json(ReasonName(hud->failReason())) : Json(nullptr);
  state["failReasonText"] = hud->FailReasonText ? Json(hud->FailReasonText->text) : Json(nullptr);

  Json catches = Json::array();
  for (size_t kind = 0; kind < hud->catches().size(); ++kind) {
    // Kinds with no catch are left out, so counts of 0, 2, 0, 1 give two entries, for kinds 1 and
    // 3. Position in the array therefore says nothing, and each entry carries its own kind.
    if (hud->catches()[kind] <= 0) continue;
    catches.push_back(
        {{"kind", kind}, {"name", Constant::FishKindName(static_cast<int>(kind))}, {"count", hud->catches()[kind]}});
  }
  state["catches"] = catches;
  state["coinsPickedUp"] = hud->coinsPickedUp();

  const HazardMeter* hazards = engine.FindObjectOfType<HazardMeter>();
  // Null when the scene has no meter. The message is reported only while its text object is
  // visible, so a leftover text on a hidden object reads as null.
  state["power"] = hazards ? Json{{"shown", hazards->shown()},
                                  {"power", hazards->power()},
                                  {"startPower", hazards->startPower()},
                                  {"message", hazards->message && hazards->message->gameObject().activeInHierarchy()
                                                  ? Json(hazards->message->text)
                                                  : Json(nullptr)},
                                  {"flash", hazards->flash && hazards->flash->gameObject().activeInHierarchy()}}
                           : Json(nullptr);
  const CoinCounter* coins = engine.FindObjectOfType<CoinCounter>();
  state["coins"] = coins ? Json{{"shown", coins->shown()}, {"target", coins->target()}} : Json(nullptr);
  return state;
}

}  // namespace

TW_AUTOMATION_COMMAND("hud.state", HudStateCommand);

}  // namespace tw
