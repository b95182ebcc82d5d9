// Bullet shapes and collision objects built from colliders: a solid part of a body joins the
// body's shape, a static collider or a trigger stands alone as its own collision object.

#include <algorithm>
#include <string>

#include "platform/log/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/Rigidbody.h"

namespace tw {

using namespace physics_detail;

namespace {

// The world pose of a collider's shape: its transform moved by the scaled center.
btTransform ShapePose(const Collider& c, const ColliderShape& shape, Vector3 scale) {
  // The scale goes into the center here and into the shape's size in CreateShape, since a Bullet
  // transform carries none. Center (1, 0, 0) under scale 2 becomes (2, 0, 0), then turns with the
  // object.
  const Transform& t = c.transform();
  Quaternion r = t.rotation();
  Vector3 p = t.position() + r * Vector3::Scale(shape.center, scale);
  return btTransform(ToBt(r), ToBt(p));
}

// Bakes the scale, expected without negative parts, into the shape's dimensions. A null result
// means the collider has nothing to collide with, and Build then stops before making an object.
std::unique_ptr<btCollisionShape> CreateShape(const ColliderShape& s, Vector3 scale, const Collider& owner) {
  constexpr float kMin = 1e-4f;
  switch (s.kind) {
    case ColliderShapeKind::None:
      return nullptr;
    case ColliderShapeKind::Box: {
      // Bullet takes half extents: size 2 under scale 3 gives 3. The floor below keeps a flat box
      // from having zero thickness.
      Vector3 half = Vector3::Scale(AbsScale(s.size), scale) * 0.5f;
      half = Vector3::Max(half, Vector3{kMin, kMin, kMin});
      auto box = std::make_unique<btBoxShape>(ToBt(half));
      // The margin lies inside the box; keep it smaller than a thin box.
      box->setMargin(std::min(0.04f, std::min({half.x, half.y, half.z}) * 0.5f));
      return box;
    }
    case ColliderShapeKind::Sphere: {
      // A sphere cannot stretch, so the largest axis scale wins: radius 0.5 under scale (1, 2, 3)
      // gives 1.5.
      float r = std::fabs(s.radius) * std::max({scale.x, scale.y, scale.z});
      return std::make_unique<btSphereShape>(std::max(r, kMin));
    }
    case ColliderShapeKind::Capsule: {
      // 0, 1 and 2 stand for the x, y and z axes; other values are clamped to the nearest of
      // these.
      int axis = std::clamp(s.direction, 0, 2);
      float axial = scale[axis];
      float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
      float r = std::max(std::fabs(s.radius) * across, kMin);
      // Bullet's capsule height leaves out the two round caps: height 2 with radius 0.5 gives a
      // cylinder of 1. A height below twice the radius gives 0, which is a sphere.
      float cylinder = std::max(0.0f, std::fabs(s.height) * axial - 2.0f * r);
      if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
      if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
      return std::make_unique<btCapsuleShape>(r, cylinder);
    }
    case ColliderShapeKind::ConvexHull: {
      if (s.points.size() < 4) {
        Log::Warning("MeshCollider on '" + owner.gameObject().Path() + "' has " + std::to_string(s.points.size()) +
                     " points; a hull needs at least 4, so it does not collide");
        return nullptr;
      }
      auto hull = std::make_unique<btConvexHullShape>();
      // Passing false puts off the bounds update, which is done once after the last point.
      for (const Vector3& p : s.points) hull->addPoint(ToBt(Vector3::Scale(p, scale)), false);
      hull->recalcLocalAabb();
      return hull;
    }
  }
  return nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Building

Rigidbody* PhysicsWorld::Impl::FindBody(const Collider& c) {
  // Starts at the collider's own object and climbs to the root, so the nearest body wins. A body
  // that is not alive or has no entry is passed over and the search goes on upwards.
  for (const Transform* t = &c.transform(); t; t = t->parent()) {
    for (const auto& comp : t->gameObject().components()) {
      auto* rb = dynamic_cast<Rigidbody*>(comp.get());
      if (rb && rb->IsAlive() && rb->entry_) return rb;
    }
  }
  return nullptr;
}

void PhysicsWorld::Impl::Detach(ColliderEntry& e) {
  if (!e.built) return;
  if (e.object) {
    // The world holds a plain pointer to the object, so it must let go before the object is freed.
    world.removeCollisionObject(e.object.get());
    e.object.reset();
  }
  if (BodyEntry* b = e.body) {
    if (e.compoundIndex >= 0) {
      // The compound still points at this shape: take the body out until it is rebuilt.
      RemoveBodyFromWorld(*b);
      b->compound.reset();
      // The placeholder keeps the body from pointing at a compound or shape that is about to be
      // freed.
      if (b->body) b->body->setCollisionShape(&emptyShape);
      std::erase(b->solids, &e);
    }
    std::erase(b->triggers, &e);
  }
  // Freed after the object and compound that point to it.
  e.btShape.reset();
  e.body = nullptr;
  e.built = false;
  e.compoundIndex = -1;
}

void PhysicsWorld::Impl::Build(ColliderEntry& e, BodyEntry* body) {
  Collider& c = *e.collider;
  // The caller must have filled scratchShape with DescribeShape for this very collider. The values
  // stored here are what Resolve, QueueEditedColliders and SyncMovedColliders later compare
  // against to notice a change.
  e.shape = scratchShape;
  e.trigger = c.isTrigger;
  e.body = body;
  e.built = true;
  e.matrix = c.transform().localToWorldMatrix();
  e.scale = AbsScale(c.transform().lossyScale());
  // Wheels get no Bullet shape; StepWheel finds the ground with a ray instead.
  if (e.wheel) return;
  e.btShape = CreateShape(e.shape, e.scale, c);
  // The entry still counts as built without a shape, so a later edit of its fields is noticed and
  // tried again.
  if (!e.btShape) return;
  if (body && !e.trigger) {
    body->solids.push_back(&e);
    // The body's current shape does not contain this part yet. Its compoundIndex is set when
    // BuildBodyShape runs.
    RemoveBodyFromWorld(*body);
    return;
  }
  e.object = std::make_unique<btCollisionObject>();
  e.object->setCollisionShape(e.btShape.get());
  e.object->setUserPointer(&e);
  e.object->setUserIndex(kColliderTag);
  // With a body, this point is reached by triggers alone; they move with the body and so are
  // kinematic rather than static.
  int flags = body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  if (e.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  e.object->setCollisionFlags(flags);
  // Bullet skips pairs in which both objects are asleep; staying awake keeps the trigger's
  // overlaps tested.
  if (body) e.object->setActivationState(DISABLE_DEACTIVATION);
  e.object->setWorldTransform(ShapePose(c, e.shape, e.scale));
  int group = GroupOf(e);
  world.addCollisionObject(e.object.get(), group, MaskOf(group));
  if (body) body->triggers.push_back(&e);
}

void PhysicsWorld::Impl::Resolve(ColliderEntry& e) {
  Rigidbody* rb = FindBody(*e.collider);
  BodyEntry* body = rb ? rb->entry_ : nullptr;
  e.collider->DescribeShape(scratchShape);
  Vector3 scale = AbsScale(e.collider->transform().lossyScale());
  // Nothing that matters has changed, so the existing objects stay. Comparing the body also
  // catches a collider that has moved under another one.
  if (e.built && body == e.body && scratchShape == e.shape && e.trigger == e.collider->isTrigger && scale == e.scale) {
    return;
  }
  Detach(e);
  Build(e, body);
}

btCollisionShape* PhysicsWorld::Impl::BuildBodyShape(BodyEntry& b, const btTransform& bodyPose) {
  // Frees the old compound, so the returned shape has to replace it on the body. A new compound
  // belongs to the body entry, a single shape stays with its collider's entry.
  b.compound.reset();
  ColliderEntry* only = b.solids.size() == 1 ? b.solids.front() : nullptr;
  if (only && &only->collider->gameObject() == &b.rb->gameObject() && only->shape.center == Vector3::zero()) {
    // One shape at the body's origin needs no compound: the pair tests stay specialised.
    only->childTransform.setIdentity();
    only->compoundIndex = 0;
    return only->btShape.get();
  }
  if (b.solids.empty()) return &emptyShape;
  // Children are placed relative to the body: with the body unrotated at (5, 0, 0), a part at (7,
  // 0, 0) gets the offset (2, 0, 0).
  btTransform inverse = bodyPose.inverse();
  b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.solids.size()));
  for (size_t i = 0; i < b.solids.size(); ++i) {
    ColliderEntry& part = *b.solids[i];
    part.childTransform = inverse * ShapePose(*part.collider, part.shape, part.scale);
    // Must match the order of addChildShape, as SyncMovedColliders uses this index to update the
    // child.
    part.compoundIndex = static_cast<int>(i);
    b.compound->addChildShape(part.childTransform, part.btShape.get());
  }
  return b.compound.get();
}

// ---------------------------------------------------------------------------------------------
// Step phases

void PhysicsWorld::Impl::QueueEditedColliders() {
  // Field edits (shape, trigger switch, scale) rebuild the collider.
  for (auto& c : colliders) {
    ColliderEntry& e = *c;
    if (!e.built) continue;
    e.collider->DescribeShape(scratchShape);
    // Compares the shape and the trigger switch; a changed scale is picked up by
    // SyncMovedColliders.
    if (!(scratchShape == e.shape) || e.trigger != e.collider->isTrigger) pending.push_back(&e);
  }
}

void PhysicsWorld::Impl::SyncMovedColliders() {
  // Stand-alone colliders jump, compound parts on child objects shift.
  for (auto& c : colliders) {
    ColliderEntry& e = *c;
    if (!e.built || !e.btShape) continue;
    const Matrix4x4& m = e.collider->transform().localToWorldMatrix();
    if (SameMatrix(m, e.matrix)) continue;
    e.matrix = m;
    Vector3 scale = AbsScale(e.collider->transform().lossyScale());
    // The scale is baked into the shape, so a new scale needs a rebuild, and scratchShape has to
    // be refilled before Build reads it.
    if (!(scale == e.scale)) {
      e.collider->DescribeShape(scratchShape);
      Rigidbody* rb = FindBody(*e.collider);
      Detach(e);
      Build(e, rb ? rb->entry_ : nullptr);
      continue;
    }
    if (e.object) {
      e.object->setWorldTransform(ShapePose(*e.collider, e.shape, e.scale));
      // Without refreshed bounds the broadphase would go on finding the object at its old place.
      world.updateSingleAabb(e.object.get());
    } else if (e.body && e.compoundIndex >= 0 && e.body->compound &&
               &e.collider->gameObject() != &e.body->rb->gameObject()) {
      // A child carried along by its body has a new matrix but the same offset: if both move by 3,
      // nothing is left to update. The tolerance below absorbs rounding in that calculation.
      btTransform child = e.body->body->getWorldTransform().inverse() * ShapePose(*e.collider, e.shape, e.scale);
      if (!(child.getOrigin() - e.childTransform.getOrigin()).fuzzyZero() ||
          child.getRotation().angleShortestPath(e.childTransform.getRotation()) > 1e-4f) {
        e.childTransform = child;
        e.body->compound->updateChildTransform(e.compoundIndex, child, true);
      }
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Reads

Bounds PhysicsWorld::BoundsOf(const Collider& collider) const {
  // A stand-alone object has its own pose, while a body part is placed by the body's pose times
  // its child transform. Anything else, such as a wheel or a part not yet in its body's shape,
  // gets a zero-size box at its position.
  const ColliderEntry* e = collider.entry_;
  btVector3 lo, hi;
  if (e && e->object) {
    e->btShape->getAabb(e->object->getWorldTransform(), lo, hi);
  } else if (e && e->body && e->body->body && e->compoundIndex >= 0) {
    e->btShape->getAabb(e->body->body->getWorldTransform() * e->childTransform, lo, hi);
  } else {
    return Bounds{collider.transform().position(), Vector3{}};
  }
  return Bounds::FromMinMax(FromBt(lo), FromBt(hi));
}

}  // namespace tw
