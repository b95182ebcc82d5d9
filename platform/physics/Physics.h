#pragma once
// Scene queries on the current engine's physics world. Layer masks select by GameObject layer.
// Main thread only.

#include <vector>

#include "platform/math/Vector3.h"
#include "platform/physics/RaycastHit.h"

namespace tw {

class Collider;

class Physics {
 public:
  static constexpr int kAllLayers = -1;
  static constexpr float kInfinity = 1e30f;

  // The nearest hit along the ray within maxDistance; false when nothing is hit.
  static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = kInfinity,
                      int layerMask = kAllLayers);
  static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = kInfinity, int layerMask = kAllLayers);
  // Every hit along the ray, nearest first.
  static std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance = kInfinity,
                                            int layerMask = kAllLayers);
  // Colliders touching or inside the sphere.
  static std::vector<Collider*> OverlapSphere(Vector3 center, float radius, int layerMask = kAllLayers);
  static Vector3 gravity();
  static void SetGravity(Vector3 g);
};

}  // namespace tw
