/*
 * Looks the audio source up at each click, so one added to the object later is found too.
 */
#include "game/flow/Buttonclicksound.h"

#include "platform/audio/AudioSource.h"
#include "platform/log/Log.h"

namespace tw {

TW_REGISTER_COMPONENT(Buttonclicksound);

void Buttonclicksound::Reflect(TypeBuilder<Buttonclicksound>& t) {
  t.Method("ClickSound", &Buttonclicksound::ClickSound);
}

void Buttonclicksound::ClickSound() {
  AudioSource* source = GetComponent<AudioSource>();
  if (!source) {
    // A missing source is logged rather than thrown, so the caller carries on.
    Log::Error("Buttonclicksound on " + gameObject().name() + ": no audio source on the object");
    return;
  }
  source->Play();
}

}  // namespace tw
