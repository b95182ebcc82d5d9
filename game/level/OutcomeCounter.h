#pragma once
// Base of the two outcome-dialog counters (LevelWin, LevelFailPannel): the texts they count on,
// the buttons they switch on when done, the looping tick sound, and the count itself. Main thread.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/runtime/Engine.h"
#include "platform/ui/Text.h"

namespace tw {

class OutcomeCounter : public Component {
 public:
  static constexpr int kSteps = 20;  // a count reaches its target in about this many steps
  static constexpr float kStepSeconds = 0.02f;
  static constexpr float kStartDelay = 1.0f;  // seconds after the dialog's first start

  Ref<Text> bonusValue;                          // bonus coins
  Ref<Text> xpValue;                             // experience
  Ref<Text> totalCoinsValue;                     // coin total
  std::vector<Ref<GameObject>> buttonsToEnable;  // switched on when counting ends
  Ref<AudioSource> audioSource;                  // plays the tick sound
  std::string counterClip;                       // looping tick sound (clip name)

  // The step from 0 towards `target`: a twentieth, but at least 1 so small targets end.
  static int32_t StepFor(int32_t target);

  // Shows "0" on the three texts.
  void OnEnable() override;
  // Runs the count once, at the first start.
  void Start() override;

 protected:
  // The bonus and experience targets (0 when not counted) and whether the bonus is paid.
  struct Targets {
    int32_t bonus = 0;
    int32_t xp = 0;
    bool payBonus = false;
  };
  virtual Targets ReadTargets() = 0;

  template <class T>
  static void ReflectCounter(TypeBuilder<T>& t) {
    t.Field("bonusValue", &OutcomeCounter::bonusValue)
        .Field("xpValue", &OutcomeCounter::xpValue)
        .Field("totalCoinsValue", &OutcomeCounter::totalCoinsValue)
        .Field("buttonsToEnable", &OutcomeCounter::buttonsToEnable)
        .Field("audioSource", &OutcomeCounter::audioSource)
        .Field("counterClip", &OutcomeCounter::counterClip);
  }

 private:
  Routine Run();
  Routine CountTo(Ref<Text> text, int32_t target);
  static void Show(const Ref<Text>& text, int32_t value);
};

}  // namespace tw
