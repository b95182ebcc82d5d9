/*
 * Keeps a list of live particles and advances it once a frame. Update ages and moves what is
 * alive, turns drops that reach the water into rings and removes the expired; only then, if
 * playing and enabled, does it work out how many new particles are due and hand that number to
 * Emit. New particles therefore take their first step in the next frame. Stopping ends emission
 * alone, since the simulation part runs before the playing check.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>

#include "platform/log/Log.h"
#include "platform/runtime/Engine.h"

namespace tw {

TW_REGISTER_COMPONENT(ParticleSystem);

namespace {
constexpr float kTeleportDistance = 10.0f;  // world units in one frame that count as a jump
// Rings lie this far above the sea's level: clear of the crests of its waves (0.2), so that the
// water does not cut them up as it moves.
constexpr float kRingLift = 0.22f;
}  // namespace

bool ParticleSystem::ApplyPreset(const std::string& name) {
  // A colour that fails to parse becomes white.
  auto c = [](const char* hex) { return Color::FromHex(hex).value_or(Color::white()); };
  if (name == "rain") {
    rateOverTime = 400;
    startLifetime = 1.2f;
    startSpeed = 18;
    startSize = 0.05f;
    startColor = c("#C8D8F0B0");
    endAlpha = 1.0f;
    // Drops keep a steady speed: about 18 units per second for 1.2 seconds, a fall of some 21.6
    // units, so the emitter has to hang lower than that above the water for most drops to leave
    // rings.
    gravity = 0;
    spread = 0.02f;
    direction = {0.1f, -1, 0};
    shapeSize = {40, 0, 40};
    maxParticles = 800;
    stretch = true;
    ringsOnWater = true;
    ringSize = 0.9f;
    ringLifetime = 0.6f;
  } else if (name == "dust") {
    rateOverTime = 12;
    startLifetime = 2.5f;
    startSpeed = 0.6f;
    startSize = 0.5f;
    startColor = c("#C9B48A90");
    endAlpha = 0;
    // Negative gravity lifts: over 2.5 seconds the dust gains 0.25 units per second upwards.
    gravity = -0.1f;
    spread = 0.8f;
    direction = {0, 1, 0};
    shapeSize = {1.5f, 0.2f, 1.5f};
    maxParticles = 80;
    stretch = false;
  } else if (name == "spray") {
    rateOverTime = 60;
    startLifetime = 0.7f;
    startSpeed = 3.5f;
    startSize = 0.18f;
    startColor = c("#F4FAFFD0");
    endAlpha = 0;
    gravity = 9;
    spread = 0.35f;
    direction = {0, 1, -0.6f};
    shapeSize = {0.8f, 0, 0.2f};
    maxParticles = 120;
    stretch = false;
  } else if (name == "grain") {
    rateOverTime = 40;
    startLifetime = 1.0f;
    startSpeed = 2.0f;
    startSize = 0.08f;
    startColor = c("#E8C15A");
    endAlpha = 1;
    gravity = 9.8f;
    spread = 0.25f;
    direction = {0, -1, 0};
    shapeSize = {0.3f, 0, 0.3f};
    maxParticles = 100;
    stretch = false;
  } else if (name == "water") {
    rateOverTime = 80;
    startLifetime = 0.8f;
    startSpeed = 2.5f;
    startSize = 0.14f;
    startColor = c("#7FC8F8C0");
    endAlpha = 0.2f;
    gravity = 9.8f;
    spread = 0.3f;
    direction = {0, -0.3f, -1};
    shapeSize = {2.8f, 0, 0.1f};
    maxParticles = 140;
    stretch = true;
  } else if (name == "seed") {
    rateOverTime = 30;
    startLifetime = 0.6f;
    startSpeed = 1.0f;
    startSize = 0.06f;
    startColor = c("#F0E2B0");
    endAlpha = 1;
    gravity = 9.8f;
    spread = 0.4f;
    direction = {0, -1, 0};
    shapeSize = {2.2f, 0, 0.2f};
    maxParticles = 60;
    stretch = false;
  } else if (name == "smoke") {
    rateOverTime = 8;
    startLifetime = 3.0f;
    startSpeed = 1.2f;
    startSize = 0.6f;
    startColor = c("#5A5A5AA0");
    endAlpha = 0;
    gravity = -0.2f;
    spread = 0.2f;
    direction = {0, 1, 0};
    shapeSize = {0.2f, 0, 0.2f};
    maxParticles = 60;
    stretch = false;
  } else if (name == "wake") {
    // Foam left on the water behind a moving boat: laid down as it goes, none while it stands.
    rateOverTime = 0;
    rateOverDistance = 2.5f;
    startLifetime = 3.0f;
    startSpeed = 0.25f;
    startSize = 0.9f;
    startColor = c("#FFFFFFB8");
    endAlpha = 0;
    gravity = 0;
    spread = 0.6f;
    direction = {0, 0, -1};
    shapeSize = {1.4f, 0, 0.4f};
    maxParticles = 200;
    stretch = false;
  } else {
    Log::Error("ParticleSystem on '" + gameObject().Path() + "': no preset named \"" + name + "\"");
    return false;
  }
  return true;
}

void ParticleSystem::Awake() {
  // The preset goes in before Play, overwriting whatever the fields it sets held.
  if (!preset.empty()) ApplyPreset(preset);
  if (playOnAwake) Play();
}

void ParticleSystem::Play() {
  playing_ = true;
  // Restarts the duration count only; live particles stay.
  elapsed_ = 0.0f;
}

void ParticleSystem::Stop() { playing_ = false; }

void ParticleSystem::Clear() { particles_.clear(); }

float ParticleSystem::Random01() {
  // The divisor is 2^53, so a 64-bit draw shifted right by 11 lands between 0 and 1; rounding to
  // float can give exactly 1.
  return static_cast<float>(engine().random()() >> 11) * (1.0f / 9007199254740992.0f);
}

void ParticleSystem::Emit(int count) {
  const Matrix4x4& m = transform().localToWorldMatrix();
  Vector3 dir = transform().TransformDirection(direction.sqrMagnitude() > 0 ? direction.normalized() : Vector3::up());
  // At maxParticles the rest of the count is dropped, not kept for later. A count of zero or less
  // adds nothing.
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
    Particle p;
    Vector3 local{(Random01() - 0.5f) * shapeSize.x, (Random01() - 0.5f) * shapeSize.y,
                  (Random01() - 0.5f) * shapeSize.z};
    p.position = m.MultiplyPoint3x4(local);
    Vector3 jitter{Random01() * 2 - 1, Random01() * 2 - 1, Random01() * 2 - 1};
    Vector3 v = (dir + jitter * spread);
    // Normalizing after the jitter lets spread change the heading but not the speed, which varies
    // separately from 0.8 to 1.2 times startSpeed. If jitter cancels the direction exactly, the
    // plain direction is used.
    p.velocity = (v.sqrMagnitude() > 0 ? v.normalized() : dir) * startSpeed * (0.8f + 0.4f * Random01());
    p.lifetime = std::max(0.01f, startLifetime * (0.8f + 0.4f * Random01()));
    p.size = startSize * (0.8f + 0.4f * Random01());
    particles_.push_back(p);
  }
}

// The drop ends where it reached the water, and a ring begins there, still.
void ParticleSystem::RingWhereItFellIn(Particle& p) {
  // Marks it so that Update does not turn it into a ring again.
  p.ring = true;
  p.position.y = waterLevel + kRingLift;
  p.velocity = Vector3::zero();
  p.age = 0.0f;
  p.lifetime = std::max(0.01f, ringLifetime * (0.8f + 0.4f * Random01()));
  p.size = ringSize * (0.8f + 0.4f * Random01());
}

void ParticleSystem::Update() {
  float dt = engine().time().deltaTime;
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity.y -= gravity * dt;
    p.position += p.velocity * dt;
    // Tested before the removal below: a drop whose life runs out in the frame it lands gets a
    // fresh age and lives on as a ring. Rising particles are left alone.
    if (ringsOnWater && !p.ring && p.velocity.y < 0.0f && p.position.y <= waterLevel) RingWhereItFellIn(p);
  }
  particles_.erase(
      std::remove_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.age >= p.lifetime; }),
      particles_.end());
  if (!playing_) return;
  elapsed_ += dt;
  if (!looping && elapsed_ >= duration) {
    playing_ = false;
    return;
  }
  const Vector3 at = transform().position();
  // The first frame has no earlier position to measure from, so it counts as no movement.
  float moved = placed_ ? (at - lastPosition_).magnitude() : 0.0f;
  if (moved > kTeleportDistance) moved = 0.0f;  // placed elsewhere, not travelled
  // Stored even while emission is off, so switching it on does not release foam for the distance
  // covered meanwhile.
  lastPosition_ = at;
  placed_ = true;
  if (!emissionEnabled) return;
  // Whole particles are emitted and the fraction waits. At 400 per second and 60 frames, each
  // frame adds 6.67: the first emits 6 and carries 0.67, the next reaches 7.33 and emits 7.
  // Without the carry, low rates such as smoke's 8 would never emit at that frame rate.
  emitDebt_ += rateOverTime * dt + rateOverDistance * moved;
  int n = static_cast<int>(emitDebt_);
  emitDebt_ -= static_cast<float>(n);
  Emit(n);
}

}  // namespace tw
