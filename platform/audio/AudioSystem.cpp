/*
 * Moves the mixer's voices forward by one of two clocks. With a device open, SDL's audio thread
 * pulls mixed samples through the callback; without one, EndFrame turns elapsed time into frames.
 * device_ picks the clock, so voices are not advanced twice.
 */
#include "platform/audio/AudioSystem.h"

#include <SDL.h>

#include "platform/log/Log.h"

namespace tw {

namespace {
void Callback(void* user, Uint8* stream, int len) {
  auto* mixer = static_cast<AudioMixer*>(user);
  // SDL gives the length in bytes: 8192 bytes at 8 per stereo frame make 1024 frames.
  mixer->Mix(reinterpret_cast<float*>(stream), static_cast<size_t>(len) / (2 * sizeof(float)));
}
}  // namespace

AudioSystem::AudioSystem(Engine& engine) : engine_(engine) { engine_.AddSystem(this); }

AudioSystem::~AudioSystem() {
  engine_.RemoveSystem(this);
  if (device_) {
    // Must happen before mixer_ is destroyed, because the callback holds a pointer to it.
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

bool AudioSystem::OpenDevice() {
  if (device_) return true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning(std::string("Audio: no audio subsystem, sound is muted: ") + SDL_GetError());
    return false;
  }
  SDL_AudioSpec want{}, have{};
  want.freq = AudioClip::kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = Callback;
  want.userdata = &mixer_;
  // The final 0 allows no format changes, so SDL converts for the hardware and the callback can
  // rely on stereo floats.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (!device_) {
    Log::Warning(std::string("Audio: no output device, sound is muted: ") + SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  SDL_PauseAudioDevice(device_, 0);
  Log::Info("Audio: output open at " + std::to_string(have.freq) + " Hz");
  return true;
}

void AudioSystem::EndFrame() {
  if (device_) return;
  // Real time, not game time: sound keeps its pace whatever the time scale.
  owed_ += engine_.time().unscaledDeltaTime * AudioClip::kSampleRate;
  // The fraction is carried over: at 144 fps each frame owes 306.25, so three advance 306 and the
  // fourth 307.
  auto frames = static_cast<size_t>(owed_);
  if (frames == 0) return;
  owed_ -= static_cast<double>(frames);
  // Nobody hears the null output: the voices move on without a sample being summed.
  mixer_.Advance(frames);
}

}  // namespace tw
