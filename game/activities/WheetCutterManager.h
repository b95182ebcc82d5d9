#pragma once
// On the wheat cutter's trigger: every wheat stalk (tag "wheet") it meets is cut — 0.8 on the field
// bar at once, the stalk gone 0.2 s later — and the grain effect comes on 2 s after a stalk comes
// in and goes off 3 s after one goes out; each entry and exit runs its own delayed step, so
// whichever of them runs last decides. The bar's maximum is 200 here: 250 stalks fill it. Main
// thread only.

#include "platform/runtime/Engine.h"

namespace tw {

class Sliderfilling;

class WheetCutterManager : public Component {
 public:
  Ref<Sliderfilling> sliderValue;  // the field bar; the one in the loaded scenes when empty
  Ref<GameObject> WheetPartical;   // the grain particle effect

  static constexpr float kMaxValue = 200.0f;     // the wheat bar's maximum
  static constexpr float kPerStalk = 0.8f;       // progress per stalk
  static constexpr float kStalkLife = 0.2f;      // seconds from the cut to the stalk gone
  static constexpr float kGrainOnDelay = 2.0f;   // seconds after a stalk comes in
  static constexpr float kGrainOffDelay = 3.0f;  // seconds after a stalk goes out

  static void Reflect(TypeBuilder<WheetCutterManager>& t);
  void Start() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

  // The delayed steps of the grain effect.
  void ShowGrain();
  void HideGrain();

  // Stalks cut so far.
  int stalksCut() const { return stalksCut_; }

 private:
  Sliderfilling& Bar();
  int stalksCut_ = 0;
};

}  // namespace tw
