#pragma once
// On a field's trigger volume: machine work on the field. Every physics step, for each working
// collider inside ("hull" plough, "disc" harrow, "dril" drill, "water_machine", "spray_machine"),
// the machine's dust plays and, while the driven machine ("Player") moves strictly faster than the
// tool's threshold, the work counts on the field bar and its effects run: marks left on the
// ground, turning discs and drill, water and spray. Marks are cleared 2 s after the machine
// leaves the field (or at once through GameFinish). Main thread only.
//
// Where the parts are found: the driven machine is the one carrying the working collider (a tool
// left lying works nothing); its dust (tag "dust"), the drill's drops ("particaldrop") and the
// nozzles ("particalWater") are looked up in that machine first, and only then in the loaded
// scenes (MachineLookup).

#include <vector>

#include "game/activities/MarkPool.h"
#include "platform/runtime/Engine.h"

namespace tw {

class ParticleSystem;
class Sliderfilling;

class dust : public Component {
 public:
  Ref<GameObject> obj;                           // mark template of a plough ("hull")
  Ref<GameObject> ForDisc;                       // mark template of a disc harrow ("disc")
  Ref<Sliderfilling> sliderValue;                // the field bar; the one in the loaded scenes when empty
  std::vector<Ref<GameObject>> RotateableDisks;  // the harrow's discs
  Ref<GameObject> DrillRotator;                  // the drill's rotating part
  float Xpos = 0.0f, Ypos = 0.0f, Zpos = 0.0f;   // offset added to a mark's position

  // Speeds (m/s) the driven machine must exceed for each kind of work to count.
  static constexpr float kPloughSpeed = 1.5f;
  static constexpr float kDrillSpeed = 1.2f;
  static constexpr float kDiscSpeed = 1.5f;
  static constexpr float kWaterSpeed = 1.5f;
  static constexpr float kSpraySpeed = 1.4f;
  static constexpr float kMarkClearDelay = 2.0f;  // seconds after the machine leaves

  static void Reflect(TypeBuilder<dust>& t);
  void OnTriggerStay(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

  // Stops the dust and clears every mark.
  void Destroying();
  // Runs Destroying at once (by name from the scene).
  void GameFinish();

  // Marks this field shows now.
  size_t marksShown() const { return marks_.shownCount(); }
  // Mark objects this field has made so far (shown or put away).
  size_t marksMade() const { return marks_.madeCount(); }

 private:
  ParticleSystem& DustOf(GameObject& machine);
  void AddProgress(float amount);
  void LeaveMark(const Ref<GameObject>& prototype, Collider& working);
  static void ShowFirstChild(GameObject& machine, const char* name, bool shown);
  static void ShowEveryChild(GameObject& machine, const char* name, bool shown);

  MarkPool marks_;
  Ref<ParticleSystem> lastDust_;  // the dust of the machine that worked here last
};

}  // namespace tw
