#pragma once
// A bobbing mover: every frame the position moves by (x sin(t + rangeX), y sin(t + rangeY),
// z sin(t + rangeZ)) dt², t the scaled game time; the phases are drawn at start.

#include "platform/runtime/Engine.h"

namespace tw {

class RandomPosition : public Component {
 public:
  float x = 1.0f, y = 2.0f, z = 3.0f;                 // amplitudes
  float rangeX = 0.0f, rangeY = 0.0f, rangeZ = 0.0f;  // phases, drawn from 0..amplitude at start

  static void Reflect(TypeBuilder<RandomPosition>& t);
  void Start() override;
  void Update() override;
};

}  // namespace tw
