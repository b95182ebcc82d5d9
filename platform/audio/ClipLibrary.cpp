/*
 * Synthesises named sounds and hands them out as shared clips. A table maps each name to a
 * builder, which sizes a Synth buffer in seconds, adds tones and noise into it and, for some
 * loops, blends the ends. Find runs a builder at the first request for its name, limits the
 * samples and caches the clip, so later requests share it.
 */
#include "platform/audio/ClipLibrary.h"

#include <cmath>
#include <functional>
#include <map>
#include <mutex>
#include <random>

namespace tw {

namespace {

constexpr float kTau = 6.2831853f;
constexpr int kRate = AudioClip::kSampleRate;

// Equal temperament: 12 semitones double the frequency, so Note(12) is 880 Hz and Note(-24) is 110
// Hz.
float Note(int semitonesFromA4) { return 440.0f * std::pow(2.0f, semitonesFromA4 / 12.0f); }

// Tone and Noise add to what the buffer already holds, so layers may overlap; whatever runs past
// the length set here is cut off.
struct Synth {
  std::vector<float> s;
  explicit Synth(float seconds) : s(static_cast<size_t>(seconds * kRate), 0.0f) {}
  // Adds a tone with a short attack and exponential decay; `shape` 0 sine, 1 square-ish, 2 triangle.
  void Tone(float start, float dur, float freq, float amp, int shape = 0, float decay = 4.0f, float slide = 0.0f) {
    auto from = static_cast<size_t>(start * kRate);
    auto count = static_cast<size_t>(dur * kRate);
    float phase = 0.0f;
    for (size_t i = 0; i < count && from + i < s.size(); ++i) {
      float t = static_cast<float>(i) / kRate;
      // The frequency moves linearly to freq * (1 + slide) at the end of the tone: 60 Hz with
      // slide -0.5 falls to 30 Hz.
      float f = freq * (1.0f + slide * t / dur);
      // Phase is accumulated rather than computed from t, which keeps the wave continuous while
      // the frequency slides.
      phase += kTau * f / kRate;
      float v = std::sin(phase);
      if (shape == 1) v = std::tanh(4.0f * v);
      // asin returns -pi/2..pi/2; the factor is 2/pi and brings the triangle back to -1..1.
      if (shape == 2) v = std::asin(v) * 0.6366f;
      // A 5 ms rise and a 10 ms fall to zero keep the tone's ends from clicking; decay 0 holds the
      // level in between.
      float env = std::min(1.0f, t / 0.005f) * std::exp(-decay * t) * std::min(1.0f, (dur - t) / 0.01f);
      s[from + i] += v * amp * env;
    }
  }
  void Noise(float start, float dur, float amp, float decay, float smoothing, uint32_t seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> d(-1.0f, 1.0f);
    auto from = static_cast<size_t>(start * kRate);
    auto count = static_cast<size_t>(dur * kRate);
    float y = 0.0f;
    for (size_t i = 0; i < count && from + i < s.size(); ++i) {
      float t = static_cast<float>(i) / kRate;
      y += (d(rng) - y) * smoothing;  // one-pole low-pass: lower smoothing, darker noise
      float env = std::min(1.0f, t / 0.003f) * std::exp(-decay * t) * std::min(1.0f, (dur - t) / 0.02f);
      s[from + i] += y * amp * env;
    }
  }
  // Loops must join without a click: fade the last few milliseconds into the first.
  void SeamLoop() {
    // 20 ms, or 882 samples, but at most a quarter of a short buffer.
    size_t n = std::min<size_t>(s.size() / 4, kRate / 50);
    for (size_t i = 0; i < n; ++i) {
      // At i = 0 the weight is 0, so the first sample becomes the one that followed the last
      // sample kept, and the wrap continues the original wave.
      float w = static_cast<float>(i) / n;
      s[i] = s[i] * w + s[s.size() - n + i] * (1.0f - w);
    }
    // The blended tail must go or it would be heard twice; a 3 s loop ends up 2.98 s long.
    s.resize(s.size() - n);
  }
};

void Music(Synth& m, const int* melody, int notes, float beat, const int* bass, float amp) {
  for (int i = 0; i < notes; ++i) {
    // Values of -100 or lower are rests, like the -200 entries in the melodies.
    if (melody[i] > -100) m.Tone(i * beat, beat * 0.95f, Note(melody[i]), amp, 2, 3.0f);
    // Bass sounds on every second step, two octaves down. Its 8 notes span 16 steps, so a 32-step
    // melody plays the line twice; `bass` must hold 8 entries.
    if (i % 2 == 0) m.Tone(i * beat, beat * 1.9f, Note(bass[(i / 2) % 8] - 24), amp * 0.7f, 0, 1.5f);
  }
}

using Builder = std::function<std::vector<float>()>;

const std::map<std::string, Builder>& Builders() {
  static const std::map<std::string, Builder> builders = {
      {"click",
       [] {
         Synth s(0.06f);
         s.Tone(0, 0.06f, 1800, 0.5f, 1, 60);
         return s.s;
       }},
      {"coin",
       [] {
         Synth s(0.35f);
         s.Tone(0, 0.08f, Note(14), 0.4f, 1, 10);
         s.Tone(0.07f, 0.28f, Note(19), 0.4f, 1, 9);
         return s.s;
       }},
      {"success",
       [] {
         Synth s(0.8f);
         const int n[] = {3, 7, 10, 15};
         for (int i = 0; i < 4; ++i) s.Tone(i * 0.1f, 0.45f, Note(n[i]), 0.3f, 2, 5);
         return s.s;
       }},
      {"fail",
       [] {
         Synth s(0.7f);
         s.Tone(0, 0.3f, Note(-2), 0.4f, 1, 4, -0.1f);
         s.Tone(0.25f, 0.45f, Note(-7), 0.4f, 1, 4, -0.15f);
         return s.s;
       }},
      {"blast",
       [] {
         Synth s(1.2f);
         s.Noise(0, 1.2f, 0.9f, 4.0f, 0.08f, 7);
         s.Tone(0, 0.6f, 60, 0.7f, 0, 5, -0.5f);
         return s.s;
       }},
      {"bump",
       [] {
         Synth s(0.3f);
         s.Noise(0, 0.3f, 0.6f, 14.0f, 0.15f, 5);
         s.Tone(0, 0.25f, 110, 0.6f, 0, 12, -0.4f);
         return s.s;
       }},
      {"rod_throw",
       [] {
         Synth s(0.5f);
         s.Noise(0, 0.5f, 0.5f, 6.0f, 0.5f, 11);
         s.Tone(0, 0.4f, 900, 0.12f, 0, 6, -0.6f);
         return s.s;
       }},
      {"reel",
       [] {
         Synth s(0.6f);
         // Bursts of 12 ms every 25 ms fill the 0.6 s, each with its own seed so that they differ.
         for (int i = 0; i < 24; ++i) s.Noise(i * 0.025f, 0.012f, 0.5f, 80.0f, 0.9f, 100 + i);
         s.SeamLoop();
         return s.s;
       }},
      {"happy",
       [] {
         Synth s(1.0f);
         const int n[] = {0, 4, 7, 12, 7, 12};
         for (int i = 0; i < 6; ++i) s.Tone(i * 0.12f, 0.25f, Note(n[i] + 3), 0.3f, 0, 6);
         return s.s;
       }},
      {"rain_loop",
       [] {
         Synth s(3.0f);
         s.Noise(0, 3.0f, 0.35f, 0.0f, 0.35f, 3);
         s.SeamLoop();
         return s.s;
       }},
      {"engine_hum",
       [] {
         Synth s(2.0f);
         s.Tone(0, 2.0f, 55, 0.35f, 1, 0);
         s.Tone(0, 2.0f, 110, 0.15f, 0, 0);
         s.Noise(0, 2.0f, 0.08f, 0, 0.05f, 5);
         s.SeamLoop();
         return s.s;
       }},
      {"menu_music",
       [] {
         const int melody[] = {0, 4, 7, 4, 9, 7, 4, 2, 0, 4, 7, 12, 11, 7, 4, -200};
         const int bass[] = {0, 0, 5, 7, 0, 0, 5, 7};
         // One beat per melody entry. The last bass note starts at 5.6 s and fades out by 6.36 s,
         // inside the 6.4 s buffer, so this loop joins in silence without SeamLoop.
         Synth s(16 * 0.4f);
         Music(s, melody, 16, 0.4f, bass, 0.18f);
         return s.s;
       }},
      {"gameplay_music",
       [] {
         const int melody[] = {7, 9, 12, 9, 7, 4, 2, 4, 7, 9, 12, 14, 12, 9, 7, -200,
                               5, 7, 9,  7, 5, 2, 0, 2, 4, 5, 7,  9,  7,  4, 2, -200};
         const int bass[] = {0, 5, 0, 7, 5, 0, 7, 0};
         Synth s(32 * 0.25f);
         Music(s, melody, 32, 0.25f, bass, 0.16f);
         return s.s;
       }},
  };
  return builders;
}

}  // namespace

std::shared_ptr<const AudioClip> ClipLibrary::Find(const std::string& name) {
  static std::mutex mutex;
  static std::map<std::string, std::shared_ptr<const AudioClip>> built;
  // Held while building too, so two threads asking for the same new name cannot both synthesise
  // it.
  std::lock_guard<std::mutex> lock(mutex);
  if (auto it = built.find(name); it != built.end()) return it->second;
  auto b = Builders().find(name);
  if (b == Builders().end()) return nullptr;
  auto clip = std::make_shared<AudioClip>();
  clip->name = name;
  clip->samples = b->second();
  // Layers can add up beyond full scale: the amplitudes in "blast" total 1.6.
  for (float& v : clip->samples) v = std::clamp(v, -1.0f, 1.0f);
  built[name] = clip;
  return clip;
}

// Names come in alphabetical order, from the map, and no clip is built.
std::vector<std::string> ClipLibrary::Names() {
  std::vector<std::string> names;
  for (const auto& [n, b] : Builders()) names.push_back(n);
  return names;
}

}  // namespace tw
