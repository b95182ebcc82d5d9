/*
 * Carries out a farm level's field work by setting the movement axes and tapping on-screen
 * buttons, one step per frame. Step does nothing until the landing is reported; then Plan picks
 * the task, machine, tool and field from the objects in the scene, and a phase machine takes over.
 * The phases lead from reaching and mounting a machine, through hitching or preparing it, to the
 * work itself and the walk to the finish, while sowing goes straight to the work on foot. A phase
 * moves on when the game's own state shows that its action took effect, so a tap without result is
 * tried again on a later frame. Walk, Drive and DriveCar write the axes, and Release has to zero
 * them before control passes to something else.
 */
#include "app/FarmPilot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/activities/FarmMachineDrive.h"
#include "game/activities/FarmingToolControle.h"
#include "game/activities/MachineAnimationHandler.h"
#include "game/activities/MachinesHandler.h"
#include "game/activities/RCC_EnterExitCar.h"
#include "game/activities/RidingButtonHandling.h"
#include "game/activities/SeccondLevelManHandler.h"
#include "game/activities/Sliderfilling.h"
#include "game/activities/WheetCutterManager.h"
#include "game/activities/dust.h"
#include "game/level/FarmLanding.h"
#include "game/level/FieldWorkFinish.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/vehicles/RCC_CarControllerV3.h"
#include "platform/vehicles/RCC_FPSPlayer.h"

namespace tw {
namespace {

constexpr double kStallSeconds = 2.5;  // driving without way for this long: back off
// Drive reverses for this long once the stall limit is passed, then heads for its target again.
constexpr double kBackOffSeconds = 1.5;
constexpr double kWaypointSeconds = 20;  // a waypoint not reached in this long is skipped
constexpr float kFieldInset = 6.0f;      // m between a machine's laps and the field's edge
// Passes 4.4 m apart under a 5 m header overlap by 0.6 m, which leaves some room for steering
// error before a strip stays uncut.
constexpr float kWheatPass = 4.4f;       // m between passes over the wheat (the header is 5 m)

// Heading error in degrees (-180..180) from the object's forward axis to the target, positive to the right.
float HeadingError(const Transform& t, const Vector3& target) {
  const Vector3 to = target - t.position();
  const Vector3 f = t.forward();
  // The remainder wraps the difference into half a turn either way: a target bearing of 170
  // degrees and a heading of -170 differ by 340, which becomes -20, a short turn to the left.
  const float angle = std::remainder(std::atan2(to.x, to.z) - std::atan2(f.x, f.z), 2.0f * static_cast<float>(M_PI));
  return angle * 180.0f / static_cast<float>(M_PI);
}

// Height is left out, so a target above or below the object's own origin can still be reached.
float FlatDistance(const Vector3& a, const Vector3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// An empty reference counts as not shown, so buttons that Plan did not find can be passed in
// unchecked.
bool Shown(const Ref<GameObject>& g) { return g && g->activeInHierarchy(); }

// What a tool is, for the event lines: its model's name ("plough", "seed_drill").
std::string ToolName(GameObject& tool) {
  // The first renderer with a model name wins, with "seed_drill" read out as "seed drill"; a tool
  // without one goes by its object name.
  for (MeshRenderer* r : tool.GetComponentsInChildren<MeshRenderer>(true)) {
    if (r->model.empty()) continue;
    std::string name = r->model;
    std::replace(name.begin(), name.end(), '_', ' ');
    return name;
  }
  return tool.name();
}

}  // namespace

FarmPilot::FarmPilot(Engine& engine, TapFn tap, SayFn say)
    : engine_(engine), tap_(std::move(tap)), say_(std::move(say)) {}

// The landing object is looked up on each call until it is found and kept from then on.
bool FarmPilot::Ashore() {
  if (!landing_) landing_ = Ref<FarmLanding>(engine_.FindObjectOfType<FarmLanding>(true));
  return landing_ && landing_->landed;
}

// Restarts the phase clock that Prepare's timeout reads. An empty line changes phase silently.
void FarmPilot::Enter(Phase next, const std::string& line) {
  phase_ = next;
  phaseStart_ = engine_.time().time;
  if (!line.empty()) say_(line);
}

// Null until Plan has chosen a riding_; PlanWork allows for that when it picks its starting point.
GameObject* FarmPilot::Machine() const { return riding_ ? riding_->Machine.Get() : nullptr; }

void FarmPilot::Release() {
  engine_.input().SetAxis("Vertical", 0.0f);
  engine_.input().SetAxis("Horizontal", 0.0f);
}

// The tap is attempted only on a visible control, and true means the tap itself reported success;
// callers still check the game state for its effect.
bool FarmPilot::TapShown(const Ref<GameObject>& control) { return Shown(control) && tap_(*control); }

// ---------------------------------------------------------------------------------------------
// Finding the farm's task

void FarmPilot::Plan() {
  farmer_ = landing_->Farmer;
  // Leaving the phase at Plan makes Step call this again on the next frame, until the farmer is
  // there.
  if (!farmer_) return;
  sow_ = farmer_->GetComponent<SeccondLevelManHandler>() != nullptr;
  car_ = Ref<RCC_EnterExitCar>(engine_.FindObjectOfType<RCC_EnterExitCar>());
  tool_ = Ref<GameObject>(engine_.FindWithTag("tool"));
  // Taken before hitching moves the tool, because Return brings it back to this spot.
  if (tool_) toolPoint_ = tool_->transform().position();
  wheat_ = engine_.FindObjectOfType<WheetCutterManager>() != nullptr;
  for (RidingButtonHandling* h : engine_.FindObjectsOfType<RidingButtonHandling>(true)) {
    GameObject* m = h->Machine.Get();
    if (!m) continue;
    // With a tool the machine must be able to hitch; without one, wheat needs a machine carrying a
    // cutter, and with neither the first machine will do.
    const bool fits = tool_ ? m->GetComponent<FarmingToolControle>() != nullptr
                            : !wheat_ || m->GetComponentInChildren<WheetCutterManager>(true) != nullptr;
    // The first machine found is kept as a fallback, and a later one replaces it only if it fits
    // the task.
    if (fits || !riding_) riding_ = Ref<RidingButtonHandling>(h);
    if (fits) break;
  }
  if (sow_) {
    field_ = Ref<GameObject>(engine_.FindWithTag("field"));
  } else if (dust* work = engine_.FindObjectOfType<dust>()) {
    field_ = Ref<GameObject>(&work->gameObject());
  }
  if (FieldWorkFinish* f = engine_.FindObjectOfType<FieldWorkFinish>(true)) finish_ = f->Finish;
  if (MachinesHandler* j = engine_.FindObjectOfType<MachinesHandler>(true)) joint_ = j->JointButton;
  if (MachineAnimationHandler* c = engine_.FindObjectOfType<MachineAnimationHandler>(true))
    cutter_ = c->AnimationButton;

  std::string task = sow_     ? "sow the field on foot"
                     : wheat_ ? "cut the wheat"
                     : tool_  ? "work the field with the " + ToolName(*tool_)
                              : "water the field";
  say_("farm: ashore; the task: " + task);
  // Sowing needs no machine, so its route is planned at once. The other tasks plan after mounting
  // or hitching, when the machine's position gives the sensible starting end.
  if (sow_) {
    PlanWork();
    Enter(Phase::Work, "farm: into the field on foot");
  } else if (car_) {
    Enter(Phase::WalkToCar);
  } else {
    Enter(Phase::WalkToMachine);
  }
}

// Fills route_ with world positions. Without a field it stays empty, and Work then stands still
// until the bar is full.
void FarmPilot::PlanWork() {
  route_.clear();
  next_ = 0;
  waypointSince_ = engine_.time().time;
  if (!field_) return;
  const Transform& f = field_->transform();
  const BoxCollider* volume = field_->GetComponent<BoxCollider>();
  const Vector3 size = volume ? volume->size : Vector3{30, 4, 30};
  const Vector3 center = volume ? volume->center : Vector3{};
  if (wheat_) {
    // Passes along the field over the stalks, alternating, then whatever is left stalk by stalk.
    float xMin = std::numeric_limits<float>::max(), xMax = -xMin, zMin = xMin, zMax = -xMin;
    // Stalk positions are measured in the field's own axes, so the passes line up with a rotated
    // field.
    for (GameObject* stalk : engine_.FindGameObjectsWithTag("wheet")) {
      const Vector3 p = f.InverseTransformPoint(stalk->transform().position());
      xMin = std::min(xMin, p.x), xMax = std::max(xMax, p.x), zMin = std::min(zMin, p.z), zMax = std::max(zMax, p.z);
    }
    // With no stalks the limits keep their inverted starting values, and no route is made.
    if (xMin > xMax) return;
    const GameObject* m = Machine();
    // Starts from the end nearer the machine, which avoids crossing the wheat just to begin.
    const bool fromLow = !m || f.InverseTransformPoint(m->transform().position()).z < (zMin + zMax) * 0.5f;
    int pass = 0;
    // Stalks from x = -10 to 10 give passes at -8.4, -4.0, 0.4, 4.8 and 9.2; the next, 13.6, lies
    // beyond the limit of 11.
    for (float x = xMin + 1.6f; x <= xMax + 1.0f; x += kWheatPass, ++pass) {
      const bool up = (pass % 2 == 0) == fromLow;
      // Each pass begins and ends 5 units outside the stalks, leaving room to turn clear of them.
      route_.push_back(f.TransformPoint({x, 0, up ? zMin - 5.0f : zMax + 5.0f}));
      route_.push_back(f.TransformPoint({x, 0, up ? zMax + 5.0f : zMin - 5.0f}));
    }
    return;
  }
  // Laps inside the field, from the corner nearest to where the work starts.
  const float inset = sow_ ? 4.0f : kFieldInset;
  // A 30 m side puts a machine's laps 15 - 6 = 9 m from the centre and a walker's 11 m. The
  // minimum of 2 keeps the corners of a small field from collapsing or changing sides.
  const float hx = std::max(2.0f, size.x * 0.5f - inset), hz = std::max(2.0f, size.z * 0.5f - inset);
  // Listed in order around the edge, so that consecutive waypoints share a side instead of cutting
  // across the field.
  const Vector3 corners[4] = {{-hx, 0, -hz}, {-hx, 0, hz}, {hx, 0, hz}, {hx, 0, -hz}};
  const Vector3 from = sow_        ? farmer_->transform().position()
                       : Machine() ? Machine()->transform().position()
                                   : Vector3{};
  int first = 0;
  float best = std::numeric_limits<float>::max();
  for (int k = 0; k < 4; ++k) {
    const float d = FlatDistance(f.TransformPoint(center + corners[k]), from);
    if (d < best) best = d, first = k;
  }
  // Rotates the order without changing it: if corner 2 is nearest, the lap runs 2, 3, 0, 1.
  for (int k = 0; k < 4; ++k) route_.push_back(f.TransformPoint(center + corners[(first + k) % 4]));
}

// ---------------------------------------------------------------------------------------------
// Steering

bool FarmPilot::Walk(const Vector3& target, float reach) {
  // Steers in proportion to the heading error, at full turn from 35 degrees. From 45 degrees off,
  // the pace drops to 0.15 so the farmer turns almost on the spot rather than circling the target.
  // Both axes are zeroed on arrival.
  const Transform& t = farmer_->transform();
  const float error = HeadingError(t, target);
  const bool there = FlatDistance(t.position(), target) < reach;
  engine_.input().SetAxis("Horizontal", there ? 0.0f : std::clamp(error / 35.0f, -1.0f, 1.0f));
  engine_.input().SetAxis("Vertical", there ? 0.0f : std::fabs(error) < 45.0f ? 1.0f : 0.15f);
  return there;
}

// Unlike Walk, this keeps its steering and throttle set on arrival, so a caller that wants to stop
// must call Release.
bool FarmPilot::Drive(const Transform& machine, const Vector3& target, float reach, float throttle) {
  const float error = HeadingError(machine, target);
  const bool there = FlatDistance(machine.position(), target) < reach;
  float steer = std::clamp(error / 30.0f, -1.0f, 1.0f);
  // Slow in sharp turns: below the drive's turn speed the circle keeps its smallest size.
  float gas = std::fabs(error) > 50.0f ? 0.4f : throttle;

  const Rigidbody* body = machine.gameObject().GetComponent<Rigidbody>();
  const double dt = engine_.time().deltaTime;
  const float speed = body ? body->velocity().magnitude() : 0.0f;
  // While backing off, the steering is mirrored because a reversing vehicle swings its nose the
  // other way; the machine thus still turns toward the target.
  if (backingFor_ > 0.0) {
    backingFor_ -= dt;
    gas = -0.8f;
    steer = -steer;
  } else if (speed < 0.3f && gas > 0.0f) {
    // Only an unbroken stall counts, since moving again resets the timer. The reversing itself
    // starts on the next call, as this frame's throttle is already chosen.
    stalledFor_ += dt;
    if (stalledFor_ > kStallSeconds) {
      say_("farm: the machine is stuck; backing off");
      stalledFor_ = 0.0;
      backingFor_ = kBackOffSeconds;
    }
  } else {
    stalledFor_ = 0.0;
  }
  engine_.input().SetAxis("Horizontal", steer);
  engine_.input().SetAxis("Vertical", gas);
  return there;
}

bool FarmPilot::DriveCar(const Vector3& target, float reach) {
  const Transform& t = car_->transform();
  const RCC_CarControllerV3* car = car_->carController.Get();
  const float kmh = car ? car->speed() : 0.0f;
  const float distance = FlatDistance(t.position(), target);
  engine_.input().SetAxis("Horizontal", std::clamp(HeadingError(t, target) / 25.0f, -1.0f, 1.0f));
  // With a reach of 4 m the car is driven until 9 m out, with throttle only below 16 km/h, and
  // brakes from there; arrival is reported once it is down to 4 km/h.
  if (distance > reach + 5.0f) {
    engine_.input().SetAxis("Vertical", kmh < 16.0f ? 0.8f : 0.0f);
    return false;
  }
  // Brake to a stop without the brake pedal turning into reverse at a standstill.
  engine_.input().SetAxis("Vertical", kmh > 4.0f ? -1.0f : 0.0f);
  return kmh <= 4.0f && distance < reach + 6.0f;
}

// ---------------------------------------------------------------------------------------------
// One frame

void FarmPilot::WatchBar() {
  const Sliderfilling* bar = Sliderfilling::Find();
  if (!bar || bar->MaxValue <= 0.0f) return;
  // The small addition keeps a value just under a quarter through rounding from being missed: 30
  // of 40 gives 3, announced as 75 %.
  const int quarter = std::min(4, static_cast<int>(std::floor(bar->currentValue / bar->MaxValue * 4.0f + 1e-4f)));
  // A bar that jumps from empty to half in one frame still prints both 25 % and 50 %.
  while (barQuarter_ < quarter) {
    ++barQuarter_;
    say_("farm: bar " + std::to_string(25 * barQuarter_) + " %");
  }
  if (!finishOpen_ && Shown(finish_)) {
    finishOpen_ = true;
    say_("farm: the finish is open");
  }
}

void FarmPilot::Step() {
  if (!Ashore()) return;
  if (phase_ == Phase::Plan) {
    Plan();
    if (phase_ == Phase::Plan) return;
  }
  WatchBar();
  const double now = engine_.time().time;
  const Sliderfilling* bar = Sliderfilling::Find();
  const bool full = bar && bar->full();
  // Read after Plan, which may have chosen the machine in this same frame.
  GameObject* machine = Machine();

  switch (phase_) {
    case Phase::Plan:
    case Phase::Done:
      Release();
      break;

    case Phase::WalkToCar: {
      const Transform& car = car_->transform();
      // A point 3.2 m to the left of the car's centre.
      const Vector3 side = car.position() - car.right() * 3.2f;
      if (FlatDistance(farmer_->transform().position(), side) > 0.8f) {
        Walk(side, 0.8f);
        break;
      }
      // At the car's side: face it and get in.
      const float error = HeadingError(farmer_->transform(), car.position());
      engine_.input().SetAxis("Vertical", 0.0f);
      engine_.input().SetAxis("Horizontal", std::clamp(error / 35.0f, -1.0f, 1.0f));
      auto* player = farmer_->GetComponent<RCC_FPSPlayer>();
      // The order matters: the button is tapped only when the farmer faces the car within 8
      // degrees, and isPlayerIn is read after the tap to confirm that he got in.
      if (std::fabs(error) < 8.0f && player && TapShown(player->getInButton) && car_->isPlayerIn) {
        Release();
        Enter(Phase::DriveCar, "farm: in the road vehicle " + car_->gameObject().name());
      }
      break;
    }

    case Phase::DriveCar: {
      const Transform& point = riding_->RidingPointGameobject->transform();
      // Aims 6 m past the mounting point on the side away from the machine, so that the parked car
      // does not block the way to it.
      const Vector3 away = (point.position() - machine->transform().position()).normalized();
      if (!DriveCar(point.position() + away * 6.0f, 4.0f)) break;
      if (car_->opened && !car_->temp && TapShown(car_->getOutButton) && !car_->isPlayerIn) {
        Release();
        Enter(Phase::WalkToMachine, "farm: out of the road vehicle " + car_->gameObject().name());
      }
      break;
    }

    case Phase::WalkToMachine:
      Walk(riding_->RidingPointGameobject->transform().position(), 0.3f);
      // The dismount button appearing is the proof that mounting worked; until then the farmer
      // keeps walking to the point and the tap is repeated.
      if (TapShown(riding_->Ridingbutton) && Shown(riding_->UnRidingbutton)) {
        Release();
        Enter(Phase::Mount, "farm: mounted " + machine->name());
      }
      break;

    case Phase::Mount: {
      Release();
      const auto* drive = machine->GetComponent<FarmMachineDrive>();
      // Axis input is held back until the machine's own drive is enabled.
      if (!drive || !drive->enabled()) break;
      if (tool_) {
        Enter(Phase::Hitch);
      } else if (wheat_) {
        Enter(Phase::Prepare);
      } else {
        PlanWork();
        Enter(Phase::Work, "farm: into the field");
      }
      break;
    }

    case Phase::Hitch: {
      auto* hitch = machine->GetComponent<FarmingToolControle>();
      if (Shown(hitch->connectbtn)) {
        Release();
        // The tool having a parent after the tap confirms the hitch. Only then is the route laid,
        // from where the machine now stands.
        if (TapShown(hitch->connectbtn) && tool_->transform().parent()) {
          say_("farm: hitched the " + ToolName(*tool_));
          if (TapShown(hitch->animation)) say_("farm: tool running");
          PlanWork();
          Enter(Phase::Work, "farm: into the field");
        }
        break;
      }
      // Back straight onto the tool: the rear swings toward it as the machine turns away.
      const Vector3 local = machine->transform().InverseTransformPoint(toolPoint_);
      engine_.input().SetAxis("Horizontal", std::clamp(local.x / 2.0f, -1.0f, 1.0f));
      engine_.input().SetAxis("Vertical", -0.7f);
      break;
    }

    case Phase::Prepare:
      Release();
      // The joint button comes first, and the cutter's takes over as soon as it shows. If neither
      // is visible two seconds into the phase, work starts without them.
      if (Shown(joint_) && !Shown(cutter_)) {
        if (TapShown(joint_)) say_("farm: joint");
      } else if (Shown(cutter_)) {
        if (TapShown(cutter_)) say_("farm: cutter on");
        PlanWork();
        Enter(Phase::Work, "farm: into the wheat");
      } else if (now - phaseStart_ > 2.0) {
        PlanWork();
        Enter(Phase::Work, "farm: into the wheat");
      }
      break;

    case Phase::Work: {
      // The full bar ends the work, not the end of the route, so it is checked before any
      // steering.
      if (full) {
        Release();
        if (sow_) Enter(Phase::WalkToFinish, "farm: field sown");
        else if (tool_) Enter(Phase::Return, "farm: field done; back to the tool point");
        else Enter(Phase::Dismount, "farm: field done");
        break;
      }
      if (route_.empty()) {
        Release();
        break;
      }
      // Laps wrap from the last corner to the first and repeat until the bar is full, while wheat
      // passes run once and then give way to the search for single stalks.
      const bool cyclic = !wheat_;
      if (next_ >= route_.size()) {
        // The passes are done and wheat is left: after the nearest stalk.
        GameObject* nearest = nullptr;
        float best = std::numeric_limits<float>::max();
        for (GameObject* stalk : engine_.FindGameObjectsWithTag("wheet")) {
          const float d = FlatDistance(stalk->transform().position(), machine->transform().position());
          if (d < best) best = d, nearest = stalk;
        }
        if (nearest) Drive(machine->transform(), nearest->transform().position(), 1.0f);
        else Release();
        break;
      }
      const bool reached = sow_ ? Walk(route_[next_], 1.5f) : Drive(machine->transform(), route_[next_], 3.0f);
      // Skipping a waypoint after the time limit keeps one unreachable corner from holding up the
      // whole job.
      if (reached || now - waypointSince_ > kWaypointSeconds) {
        ++next_;
        if (cyclic) next_ %= route_.size();
        waypointSince_ = now;
      }
      break;
    }

    case Phase::Return: {
      auto* hitch = machine->GetComponent<FarmingToolControle>();
      // Two metres beyond the tool point, seen from the field, since the tool trails behind a
      // machine coming from there.
      const Vector3 stop = toolPoint_ + (toolPoint_ - field_->transform().position()).normalized() * 2.0f;
      if (!Drive(machine->transform(), stop, 4.0f, 0.7f)) break;
      Release();
      const Rigidbody* body = machine->GetComponent<Rigidbody>();
      // Waits for the machine to come nearly to rest before unhitching; if it rolls out of reach
      // meanwhile, Drive brings it back.
      if (body && body->velocity().magnitude() > 0.3f) break;
      if (TapShown(hitch->Unconnectbtn)) {
        say_("farm: unhitched the " + ToolName(*tool_) + " at the tool point");
        Enter(Phase::Dismount);
      }
      break;
    }

    case Phase::Dismount: {
      Release();
      const Rigidbody* body = machine->GetComponent<Rigidbody>();
      // A kinematic body skips the wait for standstill.
      if (body && !body->isKinematic && body->velocity().magnitude() > 0.3f) break;
      if (TapShown(riding_->UnRidingbutton)) say_("farm: dismounted " + machine->name());
      // The farmer being active again, rather than the tap's result, is what ends this phase.
      if (farmer_->activeInHierarchy()) Enter(Phase::WalkToFinish, "farm: on foot to the finish");
      break;
    }

    case Phase::WalkToFinish:
      // The finish may open later than the work ends, so the farmer stands and waits for it.
      if (!Shown(finish_)) {
        Release();
        break;
      }
      if (Walk(finish_->transform().position(), 1.0f)) {
        Release();
        Enter(Phase::Done, "farm: at the finish");
      }
      break;
  }
}

}  // namespace tw
