#pragma once
// The autopilot's farm hand: once a farm mission's skipper has gone ashore it plays the farm as a
// player would — walks with the stick toward what the task needs, taps the on-screen buttons
// (get in and out of the road vehicle, ride, connect, joint and cutter, disconnect, get off),
// drives the machine over the field fast enough for the work to count until the field bar is
// full, and walks to the farmyard finish — printing one line per event. It only feeds the virtual
// axes and taps controls; the game does the rest. Main thread only.

#include <functional>
#include <string>
#include <vector>

#include "platform/runtime/Engine.h"

namespace tw {

class FarmLanding;
class RidingButtonHandling;
class RCC_EnterExitCar;

class FarmPilot {
 public:
  using TapFn = std::function<bool(GameObject&)>;
  using SayFn = std::function<void(const std::string&)>;

  FarmPilot(Engine& engine, TapFn tap, SayFn say);

  // Whether the loaded level is a farm mission whose skipper is ashore (the farm hand's turn).
  bool Ashore();
  // Decides this frame's stick and taps; call once before each frame while Ashore().
  void Step();
  // Whether the field is being worked now (a machine in the field or the farmer sowing).
  bool Working() const { return phase_ == Phase::Work; }
  // Whether the farmer has reached the finish (the level's outcome is the HUD's from here).
  bool AtFinish() const { return phase_ == Phase::Done; }

 private:
  enum class Phase {
    Plan,
    WalkToCar,
    DriveCar,
    WalkToMachine,
    Mount,
    Hitch,
    Prepare,
    Work,
    Return,
    Dismount,
    WalkToFinish,
    Done
  };

  void Plan();
  void Enter(Phase next, const std::string& line = "");
  // Stick toward `target` for the walking farmer; true once within `reach` m.
  bool Walk(const Vector3& target, float reach);
  // Stick toward `target` for the machine being driven; true once within `reach` m.
  bool Drive(const Transform& machine, const Vector3& target, float reach, float throttle = 1.0f);
  // The car toward `target`, braking to a stop there; true once stopped within `reach` m.
  bool DriveCar(const Vector3& target, float reach);
  void Release();
  bool TapShown(const Ref<GameObject>& control);
  void WatchBar();
  // The route over the field: laps inside a machine field, passes over the wheat, laps on foot.
  void PlanWork();
  GameObject* Machine() const;

  Engine& engine_;
  TapFn tap_;
  SayFn say_;
  Phase phase_ = Phase::Plan;
  double phaseStart_ = 0.0;

  Ref<FarmLanding> landing_;
  Ref<GameObject> farmer_;
  Ref<RidingButtonHandling> riding_;
  Ref<RCC_EnterExitCar> car_;
  Ref<GameObject> tool_;
  Ref<GameObject> field_;   // the field volume worked
  Ref<GameObject> finish_;  // the farmyard finish
  Ref<GameObject> joint_;   // joint and cutter buttons of a wheat cutter
  Ref<GameObject> cutter_;
  Vector3 toolPoint_;  // where the tool waited
  bool sow_ = false, wheat_ = false;
  std::vector<Vector3> route_;  // waypoints of the work
  size_t next_ = 0;
  double waypointSince_ = 0.0;
  int barQuarter_ = 0;       // quarters of the bar already reported
  bool finishOpen_ = false;  // the finish opening was reported
  double stalledFor_ = 0.0, backingFor_ = 0.0;
};

}  // namespace tw
