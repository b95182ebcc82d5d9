/*
 * Forwards static scene queries and gravity access to the physics world of the current engine, so
 * callers need no reference to either. The world is looked up on every call and nothing is kept
 * here between calls.
 */
#include "platform/physics/Physics.h"

#include "platform/physics/PhysicsWorld.h"

namespace tw {

namespace {
PhysicsWorld& World() { return Engine::Current().GetService<PhysicsWorld>(); }
}  // namespace

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask) {
  return World().Raycast(origin, direction, maxDistance, layerMask, hit);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask) {
  // The hit is filled in and discarded; this overload only tells whether something was struck.
  RaycastHit hit;
  return World().Raycast(origin, direction, maxDistance, layerMask, hit);
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask) {
  return World().RaycastAll(origin, direction, maxDistance, layerMask);
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 center, float radius, int layerMask) {
  return World().OverlapSphere(center, radius, layerMask);
}

Vector3 Physics::gravity() { return World().gravity(); }

void Physics::SetGravity(Vector3 g) { World().SetGravity(g); }

}  // namespace tw
