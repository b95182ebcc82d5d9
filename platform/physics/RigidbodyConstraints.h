#pragma once
// Which axes of a rigid body the simulation may not move (world axes), as combinable bit flags.

#include <cstdint>

namespace tw {

enum class RigidbodyConstraints : int {
  None = 0,
  FreezePositionX = 1 << 1,
  FreezePositionY = 1 << 2,
  FreezePositionZ = 1 << 3,
  FreezeRotationX = 1 << 4,
  FreezeRotationY = 1 << 5,
  FreezeRotationZ = 1 << 6,
  FreezePosition = (1 << 1) | (1 << 2) | (1 << 3),
  FreezeRotation = (1 << 4) | (1 << 5) | (1 << 6),
  FreezeAll = FreezePosition | FreezeRotation,
};

// Union of two constraint sets.
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
// Intersection of two constraint sets.
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<int>(a) & static_cast<int>(b));
}
// Whether `set` contains every flag of `flag`.
constexpr bool HasConstraint(RigidbodyConstraints set, RigidbodyConstraints flag) {
  return (static_cast<int>(set) & static_cast<int>(flag)) == static_cast<int>(flag) && static_cast<int>(flag) != 0;
}

}  // namespace tw
