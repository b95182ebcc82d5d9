#pragma once
// Simple particles simulated in game time in Update and drawn as soft camera-facing quads.
// Presets: "rain", "dust", "spray", "grain", "water", "seed", "smoke", "wake" (set in data or with
// ApplyPreset).

#include <string>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/render/Particle.h"
#include "platform/runtime/Component.h"

namespace tw {

class ParticleSystem : public Component {
 public:
  std::string preset;  // applied once on Awake when set
  bool playOnAwake = true;
  bool looping = true;
  float duration = 5.0f;          // seconds of emission for a non-looping system
  bool emissionEnabled = true;    // the emission module's switch
  float rateOverTime = 10.0f;     // particles per second
  float rateOverDistance = 0.0f;  // particles per world unit the system itself moves (a wake)
  float startLifetime = 2.0f;     // seconds
  float startSpeed = 1.0f;        // world units per second along `direction`
  float startSize = 0.2f;         // world units
  Color startColor = Color::white();
  float endAlpha = 0.0f;       // alpha multiplier reached at the end of life
  float gravity = 0.0f;        // world units per second squared, downwards
  float spread = 0.2f;         // 0 straight along direction, 1 any direction
  Vector3 direction{0, 1, 0};  // local space
  Vector3 shapeSize{0, 0, 0};  // local box the particles start in
  int maxParticles = 500;
  bool stretch = false;  // drawn as streaks along the velocity (rain)
  // A falling particle that reaches the sea (world height waterLevel) ends there and leaves a
  // ring on the water, which widens to ringSize and fades over ringLifetime.
  bool ringsOnWater = false;
  float waterLevel = 0.0f;    // world units
  float ringSize = 0.8f;      // world units across at the end of its life
  float ringLifetime = 0.6f;  // seconds

  void Play();
  void Stop();  // stops emitting; live particles finish their lives
  void Clear();
  void Emit(int count);
  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return playing_ && emissionEnabled; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }
  // Copies a preset's settings; false (logged) for an unknown name.
  bool ApplyPreset(const std::string& name);
  void SetEmissionEnabled(bool on) { emissionEnabled = on; }

  void Awake() override;
  void Update() override;

  static void Reflect(TypeBuilder<ParticleSystem>& t) {
    t.Field("preset", &ParticleSystem::preset)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("looping", &ParticleSystem::looping)
        .Field("duration", &ParticleSystem::duration)
        .Field("emissionEnabled", &ParticleSystem::emissionEnabled)
        .Field("rateOverTime", &ParticleSystem::rateOverTime)
        .Field("rateOverDistance", &ParticleSystem::rateOverDistance)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("endAlpha", &ParticleSystem::endAlpha)
        .Field("gravity", &ParticleSystem::gravity)
        .Field("spread", &ParticleSystem::spread)
        .Field("direction", &ParticleSystem::direction)
        .Field("shapeSize", &ParticleSystem::shapeSize)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("stretch", &ParticleSystem::stretch)
        .Field("ringsOnWater", &ParticleSystem::ringsOnWater)
        .Field("waterLevel", &ParticleSystem::waterLevel)
        .Field("ringSize", &ParticleSystem::ringSize)
        .Field("ringLifetime", &ParticleSystem::ringLifetime)
        .Method("Play", &ParticleSystem::Play)
        .Method("Stop", &ParticleSystem::Stop)
        .Method("Clear", &ParticleSystem::Clear)
        .Method("Emit", &ParticleSystem::Emit)
        .Method("SetEmissionEnabled", &ParticleSystem::SetEmissionEnabled);
  }

 private:
  float Random01();
  void RingWhereItFellIn(Particle& p);
  std::vector<Particle> particles_;
  bool playing_ = false;
  float elapsed_ = 0.0f;
  float emitDebt_ = 0.0f;  // fractional particles carried between frames
  Vector3 lastPosition_;   // world, for the emission over distance
  bool placed_ = false;    // lastPosition_ holds a position
};

}  // namespace tw
