// Automation command of the farm missions: `farm.state`, what a test needs to see of the farm —
// the field bar, the marks and stalks on the fields, who is riding what, which tool hangs on
// which hitch, who sits in which road vehicle, and whether the skipper has landed and the finish
// is open.

#include "game/activities/FarmingToolControle.h"
#include "game/activities/MachineLookup.h"
#include "game/activities/RCC_EnterExitCar.h"
#include "game/activities/RidingButtonHandling.h"
#include "game/activities/Sliderfilling.h"
#include "game/activities/WheetCutterManager.h"
#include "game/activities/dust.h"
#include "game/level/FarmLanding.h"
#include "game/level/FieldWorkFinish.h"
#include "platform/automation/AutomationServer.h"

namespace tw {
namespace {

Json NameOf(const GameObject* g) { return g ? Json(g->name()) : Json(nullptr); }

Json FarmStateCommand(Engine& engine, const Json& request) {
  (void)request;
  Json state = Json::object();
  const Sliderfilling* bar = Sliderfilling::Find();
  state["bar"] = bar ? Json{{"value", bar->currentValue},
                            {"max", bar->MaxValue},
                            {"full", bar->full()},
                            {"shown", bar->gameObject().activeInHierarchy()}}
                     : Json(nullptr);
  state["marks"] = engine.FindGameObjectsWithTag("mark").size();
  state["stalks"] = engine.FindGameObjectsWithTag("wheet").size();
  int cut = 0;
  for (const WheetCutterManager* cutter : engine.FindObjectsOfType<WheetCutterManager>()) cut += cutter->stalksCut();
  state["stalksCut"] = cut;

  const FarmLanding* landing = engine.FindObjectOfType<FarmLanding>(true);
  state["farm"] = landing != nullptr;
  state["landed"] = landing && landing->landed;
  const FieldWorkFinish* finish = engine.FindObjectOfType<FieldWorkFinish>(true);
  state["finishOpen"] = finish && finish->opened;

  // Riding: the walking farmer is parked on the machine's seat from mount to dismount.
  Json machines = Json::array();
  Json riding = nullptr;
  for (const RidingButtonHandling* h : engine.FindObjectsOfType<RidingButtonHandling>(true)) {
    const GameObject* machine = h->Machine.Get();
    const GameObject* farmer = h->ThirdPerson.Get();
    const bool mounted = machine && farmer && farmer->transform().IsChildOf(machine->transform());
    machines.push_back({{"machine", NameOf(machine)}, {"mounted", mounted}});
    if (mounted) riding = NameOf(machine);
  }
  state["machines"] = machines;

  Json tools = Json::array();
  for (GameObject* tool : engine.FindGameObjectsWithTag("tool")) {
    Transform* hitch = tool->transform().parent();
    const bool hitched = hitch && hitch->gameObject().name() == "toolchild";
    tools.push_back({{"tool", tool->name()},
                     {"hitched", hitched},
                     {"tractor", hitched ? NameOf(&MachineLookup::MachineOf(hitch->gameObject())) : Json(nullptr)}});
  }
  state["tools"] = tools;

  Json vehicles = Json::array();
  for (const RCC_EnterExitCar* car : engine.FindObjectsOfType<RCC_EnterExitCar>(true)) {
    vehicles.push_back({{"vehicle", car->gameObject().name()},
                        {"playerIn", car->isPlayerIn},
                        {"opened", car->opened},
                        {"mayLeave", car->opened && !car->temp}});
    if (car->isPlayerIn) riding = car->gameObject().name();
  }
  state["roadVehicles"] = vehicles;
  state["riding"] = riding;

  Json fields = Json::array();
  for (const dust* field : engine.FindObjectsOfType<dust>(true)) {
    fields.push_back({{"field", field->gameObject().name()},
                      {"marksShown", field->marksShown()},
                      {"marksMade", field->marksMade()}});
  }
  state["fields"] = fields;
  return state;
}

}  // namespace

TW_AUTOMATION_COMMAND("farm.state", FarmStateCommand);

}  // namespace tw
