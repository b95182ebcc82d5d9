// Mixing rules on a buffer (volumes, loops, one-shots, clipping) and sources in a headless engine.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/runtime/Engine.h"

namespace tw {
namespace {

std::shared_ptr<const AudioClip> Constant(float value, size_t samples) {
  auto c = std::make_shared<AudioClip>();
  c->name = "constant";
  c->samples.assign(samples, value);
  return c;
}

std::vector<float> Mix(AudioMixer& m, size_t frames) {
  std::vector<float> out(frames * 2, 99.0f);
  m.Mix(out.data(), frames);
  return out;
}

TEST(MixerTest, SourceAndMasterVolumesMultiplyAndOneShotsAddOnTop) {
  AudioMixer m;
  m.Start(1, Constant(0.5f, 100), 0.5f, true, true);
  auto out = Mix(m, 4);
  EXPECT_FLOAT_EQ(out[0], 0.25f);
  EXPECT_FLOAT_EQ(out[1], 0.25f);  // both channels
  m.SetMasterVolume(0.5f);
  m.Start(1, Constant(0.4f, 100), 0.5f, false, false);  // one-shot at half its own scale
  out = Mix(m, 1);
  // main 0.5 * source 0.5 * master 0.5 + one-shot 0.4 * 0.5 * source 0.5 * master 0.5
  EXPECT_FLOAT_EQ(out[0], 0.125f + 0.05f);
  m.SetSourceVolume(1, 0.0f);
  EXPECT_FLOAT_EQ(Mix(m, 1)[0], 0.0f);
  EXPECT_TRUE(m.IsPlaying(1));  // silent is still playing
  m.Stop(1);
  EXPECT_FALSE(m.IsPlaying(1));
  EXPECT_FLOAT_EQ(Mix(m, 1)[0], 0.0f);
}

TEST(MixerTest, LoopsWrapAndOtherVoicesEndAtTheirLastSample) {
  AudioMixer m;
  auto ramp = std::make_shared<AudioClip>();
  ramp->samples = {0.1f, 0.2f, 0.3f};
  m.Start(1, ramp, 1.0f, true, true);
  m.Start(2, ramp, 1.0f, false, true);
  auto out = Mix(m, 5);
  const float expectedLoop[] = {0.1f, 0.2f, 0.3f, 0.1f, 0.2f};
  const float expectedOnce[] = {0.1f, 0.2f, 0.3f, 0.0f, 0.0f};
  for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(out[i * 2], expectedLoop[i] + expectedOnce[i]) << i;
  EXPECT_TRUE(m.IsPlaying(1));
  EXPECT_FALSE(m.IsPlaying(2));
  m.SetSourceLoop(1, false);  // the loop finishes its current pass, then ends
  Mix(m, 3);
  EXPECT_FALSE(m.IsPlaying(1));
  EXPECT_EQ(m.voiceCount(), 0u);
}

// The null output only advances the voices: after any run of frames they stand where mixing would
// have left them (loops wrapped, one-shots ended), so what plays next is the same.
TEST(MixerTest, AdvancingWithoutMixingLeavesTheVoicesWhereMixingWould) {
  auto ramp = std::make_shared<AudioClip>();
  ramp->samples = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f};
  for (size_t frames : {0u, 1u, 4u, 5u, 7u, 12u}) {
    SCOPED_TRACE(frames);
    AudioMixer mixed, advanced;
    for (AudioMixer* m : {&mixed, &advanced}) {
      m->Start(1, ramp, 1.0f, true, true);
      m->Start(2, ramp, 1.0f, false, true);
    }
    Mix(mixed, frames);
    advanced.Advance(frames);
    EXPECT_EQ(advanced.voiceCount(), mixed.voiceCount());
    EXPECT_EQ(advanced.IsPlaying(2), mixed.IsPlaying(2));
    EXPECT_EQ(Mix(advanced, 6), Mix(mixed, 6));
  }
}

TEST(MixerTest, PlayReplacesTheMainVoiceSumsClipAndPauseSilences) {
  AudioMixer m;
  m.Start(1, Constant(0.9f, 50), 1.0f, true, true);
  m.Start(1, Constant(0.9f, 50), 1.0f, true, true);  // replaces, does not double
  EXPECT_EQ(m.voiceCount(), 1u);
  m.Start(2, Constant(0.9f, 50), 1.0f, true, true);
  EXPECT_FLOAT_EQ(Mix(m, 1)[0], 1.0f);  // 1.8 clipped
  m.SetPaused(true);
  EXPECT_FLOAT_EQ(Mix(m, 1)[0], 0.0f);
  m.Start(3, nullptr, 1.0f, false, true);  // no clip: nothing starts
  EXPECT_FALSE(m.IsPlaying(3));
}

TEST(AudioSourceTest, PlaysOnAwakeEndsWithoutADeviceAndStopsWhenDisabled) {
  for (const std::string& name : ClipLibrary::Names()) {
    auto clip = ClipLibrary::Find(name);
    ASSERT_NE(clip, nullptr);
    EXPECT_GT(clip->samples.size(), 1000u) << name;
  }
  Engine engine;
  GameObject* g = engine.CreateGameObject("Speaker");
  auto* once = g->AddComponent<AudioSource>();
  once->playOnAwake = false;
  once->clip = "click";
  once->Play();
  EXPECT_TRUE(once->isPlaying());
  for (int i = 0; i < 10; ++i) engine.Frame(1.0 / 60);  // 0.17 s of real time > the 0.06 s click
  EXPECT_FALSE(once->isPlaying());

  once->clip = "engine_hum";
  once->loop = true;
  once->Play();
  for (int i = 0; i < 200; ++i) engine.Frame(1.0 / 60);  // longer than the clip: still looping
  EXPECT_TRUE(once->isPlaying());
  once->SetEnabled(false);
  EXPECT_FALSE(once->isPlaying());

  AudioListener::SetVolume(0.3f);
  EXPECT_FLOAT_EQ(AudioListener::volume(), 0.3f);
  EXPECT_FLOAT_EQ(AudioSystem::Of(engine).mixer().masterVolume(), 0.3f);
}

// The device's callback mixes on its own thread while the game starts and stops voices.
TEST(MixerTest, MixingOnTheAudioThreadWhileTheGameChangesVoices) {
  AudioMixer m;
  std::atomic<bool> done{false};
  std::thread device([&] {
    std::vector<float> out(256 * 2);
    while (!done) m.Mix(out.data(), 256);
  });
  for (int i = 0; i < 2000; ++i) {
    m.Start(i % 8, Constant(0.1f, 64), 0.5f, i % 2 == 0, i % 3 == 0);
    m.SetSourceVolume(i % 8, 0.25f);
    if (i % 5 == 0) m.Stop(i % 8);
    m.SetMasterVolume(i % 2 ? 1.0f : 0.5f);
    (void)m.IsPlaying(i % 8);
  }
  done = true;
  device.join();
  EXPECT_LE(m.voiceCount(), 64u);
}

}  // namespace
}  // namespace tw
