#include "game/flow/MusicOn.h"

#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider.h"

namespace tw {

TW_REGISTER_COMPONENT(MusicOn);

void MusicOn::Reflect(TypeBuilder<MusicOn>& t) { t.Field("music", &MusicOn::music); }

void MusicOn::OnTriggerEnter(Collider& other) { SetMusic(other, true); }
void MusicOn::OnTriggerExit(Collider& other) { SetMusic(other, false); }

void MusicOn::SetMusic(Collider& other, bool on) {
  if (!other.CompareTag("PlayerC")) return;
  AudioSource* source = music.Get();
  if (!source) return;
  source->gameObject().SetActive(on);
  // A source plays by itself only the first time it wakes; the area's music starts on every entry.
  if (on && !source->isPlaying()) source->Play();
}

}  // namespace tw
