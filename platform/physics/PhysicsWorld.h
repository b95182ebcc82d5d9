#pragma once
// The engine's physics world on Bullet: built from the enabled Rigidbody and Collider components,
// stepped at every fixed step, raising the trigger and collision hooks after the step.
// One per engine (GetService); main thread only.

#include <memory>
#include <vector>

#include "platform/math/Bounds.h"
#include "platform/math/Vector3.h"
#include "platform/physics/RaycastHit.h"
#include "platform/runtime/Engine.h"

namespace tw {

class Collider;
class Rigidbody;
class WheelCollider;

class PhysicsWorld : public EngineService, public EngineSystem {
 public:
  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld() override;

  static PhysicsWorld& Of(Engine& engine) { return engine.GetService<PhysicsWorld>(); }

  // One simulation step of `dt` seconds, then the contact hooks.
  void FixedStep(float dt) override;

  Vector3 gravity() const { return gravity_; }
  void SetGravity(Vector3 g);
  // Whether scene queries report trigger colliders.
  bool queriesHitTriggers = true;

  // Scene queries (see Physics). `ignore` leaves one body's colliders out.
  bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, RaycastHit& hit,
               const Rigidbody* ignore = nullptr, bool hitTriggers = true);
  std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask);
  std::vector<Collider*> OverlapSphere(Vector3 center, float radius, int layerMask);

  // Number of collider and body entries in the world (for tests and the debug overlay).
  size_t colliderCount() const;
  size_t bodyCount() const;

  // Called by the components' enable and disable hooks.
  void AddCollider(Collider& collider);
  void RemoveCollider(Collider& collider);
  void AddBody(Rigidbody& body);
  void RemoveBody(Rigidbody& body);
  // Builds what was added since the last step so queries and reads see it.
  void Flush();

  Bounds BoundsOf(const Collider& collider) const;
  Vector3 VelocityOf(const Rigidbody& body) const;
  Vector3 AngularVelocityOf(const Rigidbody& body) const;
  void SetVelocityOf(Rigidbody& body, Vector3 v, bool angular);
  bool PoseOf(const Rigidbody& body, Vector3& position, Quaternion& rotation) const;
  void SetSleeping(Rigidbody& body, bool sleep);
  bool IsSleeping(const Rigidbody& body) const;
  void ApplyKinematicSwitch(Rigidbody& body);

 private:
  struct Impl;
  Engine& engine_;
  Vector3 gravity_{0.0f, -9.81f, 0.0f};
  std::unique_ptr<Impl> impl_;
};

}  // namespace tw
