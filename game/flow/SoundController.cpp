#include "game/flow/SoundController.h"

#include "platform/audio/AudioListener.h"
#include "platform/log/Log.h"
#include "util/PrefsKeys.h"

namespace tw {

TW_REGISTER_COMPONENT(SoundController);

void SoundController::Reflect(TypeBuilder<SoundController>& t) {
  t.Method("OnButton", &SoundController::OnButton).Method("OffButton", &SoundController::OffButton);
}

void SoundController::Start() {
  // The child for the stored state is shown and the other hidden: the two lie on top of each
  // other, so leaving the scene's state would show both.
  const bool muted = engine().prefs().GetInt(PrefsKeys::kVol, 0) != 0;
  AudioListener::SetVolume(muted ? 0.0f : 1.0f);
  SetChild(0, !muted);
  SetChild(1, muted);
}

void SoundController::OnButton() {
  engine().prefs().SetInt(PrefsKeys::kVol, 0);
  AudioListener::SetVolume(1.0f);
  SetChild(0, true);
  SetChild(1, false);
}

void SoundController::OffButton() {
  engine().prefs().SetInt(PrefsKeys::kVol, 1);
  AudioListener::SetVolume(0.0f);
  SetChild(0, false);
  SetChild(1, true);
}

void SoundController::SetChild(int index, bool active) {
  Transform* child = index < transform().childCount() ? transform().GetChild(index) : nullptr;
  if (!child) {
    Log::Error("SoundController on " + gameObject().name() + ": no child " + std::to_string(index));
    return;
  }
  child->gameObject().SetActive(active);
}

}  // namespace tw
