/*
 * Draws one phase per axis at start, then adds a sine step to the world position every frame.
 * Steps build on the current position and no origin is stored, so a move made by other code is
 * kept.
 */
#include "game/activities/RandomPosition.h"

#include <cmath>
#include <random>

#include "platform/runtime/Time.h"

namespace tw {

TW_REGISTER_COMPONENT(RandomPosition);

void RandomPosition::Reflect(TypeBuilder<RandomPosition>& t) {
  t.Field("x", &RandomPosition::x).Field("y", &RandomPosition::y).Field("z", &RandomPosition::z);
  t.Field("rangeX", &RandomPosition::rangeX)
      .Field("rangeY", &RandomPosition::rangeY)
      .Field("rangeZ", &RandomPosition::rangeZ);
}

namespace {
float Draw(std::mt19937_64& random, float amplitude) {
  // Zero, negative and NaN amplitudes all give phase 0, which also keeps the distribution's bounds
  // in valid order.
  if (!(amplitude > 0.0f)) return 0.0f;
  return std::uniform_real_distribution<float>(0.0f, amplitude)(random);
}
}  // namespace

void RandomPosition::Start() {
  rangeX = Draw(engine().random(), x);
  rangeY = Draw(engine().random(), y);
  rangeZ = Draw(engine().random(), z);
}

void RandomPosition::Update() {
  const float t = static_cast<float>(Time::GameTime());
  const float dt = Time::DeltaTime();
  // The step is scaled by dt twice on purpose: the bob's reach depends on the frame rate.
  const Vector3 step{x * std::sin(t + rangeX), y * std::sin(t + rangeY), z * std::sin(t + rangeZ)};
  // With amplitude 2 at the sine's peak, dt 0.02 moves 0.0008 per frame, or 0.04 per second; dt
  // 0.01 moves 0.0002 per frame, or 0.02 per second.
  transform().SetPosition(transform().position() + step * dt * dt);
}

}  // namespace tw
