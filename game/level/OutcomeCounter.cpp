#include "game/level/OutcomeCounter.h"

#include <algorithm>

#include "game/flow/PlayerPrefsHandler.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Text.h"

namespace tw {

int32_t OutcomeCounter::StepFor(int32_t target) { return std::max<int32_t>(1, target / kSteps); }

void OutcomeCounter::OnEnable() {
  Show(bonusValue, 0);
  Show(xpValue, 0);
  Show(totalCoinsValue, 0);
}

void OutcomeCounter::Start() { StartCoroutine(Run(), "Counter"); }

Routine OutcomeCounter::Run() {
  co_await WaitForSeconds(Time::DeltaTime());
  co_await WaitForSeconds(kStartDelay);
  if (audioSource) {
    audioSource->clip = counterClip;
    audioSource->loop = true;
    audioSource->volume = 1.0f;
    audioSource->Play();
  }
  // Read after the win sequence has moved the progress on: the dialog opens in that same step.
  const Targets targets = ReadTargets();
  co_await CountTo(bonusValue, targets.bonus);
  co_await CountTo(xpValue, targets.xp);
  if (targets.payBonus) PlayerPrefsHandler::AddCoins(targets.bonus);
  co_await CountTo(totalCoinsValue, PlayerPrefsHandler::Coins());
  if (audioSource) audioSource->Stop();
  for (const auto& button : buttonsToEnable) {
    if (button) button->SetActive(true);
  }
}

Routine OutcomeCounter::CountTo(Ref<Text> text, int32_t target) {
  if (target > 0) {
    const int32_t step = StepFor(target);
    // Counted in 64 bits: the last step past a total near int32's maximum must not wrap.
    for (int64_t value = 0; value < target; value += step) {
      Show(text, static_cast<int32_t>(value));
      co_await WaitForSeconds(kStepSeconds);
    }
  }
  Show(text, target);
}

void OutcomeCounter::Show(const Ref<Text>& text, int32_t value) {
  if (text) text->text = std::to_string(value);
}

}  // namespace tw
