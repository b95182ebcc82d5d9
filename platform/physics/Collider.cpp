/*
 * Enabling a collider adds it to the physics world and disabling takes it out; queries find the
 * body it moves with and its world box.
 */
#include "platform/physics/Collider.h"

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/Engine.h"

namespace tw {

// The walk starts at the collider's own object, so a body there wins over one on a parent;
// disabled bodies are passed over.
Rigidbody* Collider::attachedRigidbody() const {
  for (const Transform* t = &transform(); t; t = t->parent()) {
    for (const auto& c : t->gameObject().components()) {
      auto* rb = dynamic_cast<Rigidbody*>(c.get());
      if (rb && rb->IsAlive() && rb->isActiveAndEnabled()) return rb;
    }
  }
  return nullptr;
}

Bounds Collider::bounds() const {
  if (!entry_) return Bounds{transform().position(), Vector3{}};
  return engine().GetService<PhysicsWorld>().BoundsOf(*this);
}

void Collider::OnEnable() { engine().GetService<PhysicsWorld>().AddCollider(*this); }

void Collider::OnDisable() {
  // The world may already be gone when the engine shuts down.
  if (auto* world = engine().FindService<PhysicsWorld>()) world->RemoveCollider(*this);
}

}  // namespace tw
