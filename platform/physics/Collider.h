#pragma once
// Base of the shapes that take part in the simulation. A collider belongs to the nearest enabled
// Rigidbody on its object or up the hierarchy (several colliders make one compound body), or is
// static when there is none. Triggers report overlaps instead of pushing. Main thread only.

#include "platform/math/Bounds.h"
#include "platform/physics/ColliderShape.h"
#include "platform/runtime/Component.h"

namespace tw {

class Rigidbody;
namespace physics_detail {
struct ColliderEntry;
}

class Collider : public Component {
 public:
  bool isTrigger = false;  // reports OnTrigger* hooks and does not push

  // The body this collider moves with, or nullptr when static.
  Rigidbody* attachedRigidbody() const;
  // World-space box around the collider as last simulated (its transform when not yet built).
  Bounds bounds() const;
  // The geometry to build, in local space.
  virtual void DescribeShape(ColliderShape& out) const = 0;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  physics_detail::ColliderEntry* entry_ = nullptr;  // owned by the physics world
};

}  // namespace tw
