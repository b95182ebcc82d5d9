#include "platform/physics/PhysicsWorld.h"

#include <algorithm>

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"

namespace tw {

using namespace physics_detail;

// ---------------------------------------------------------------------------------------------
// The Bullet world

PhysicsWorld::Impl::Impl() {
  // Spheres against boxes (the harbour's balls and trigger zones) get the exact closed-form
  // test instead of the general convex one.
  boxSphere.m_swapped = true;
  dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &sphereBox);
  dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &boxSphere);
  world.getPairCache()->setOverlapFilterCallback(&filter);
  // Static colliders are refreshed by hand when they move, not every step.
  world.setForceUpdateAllAabbs(false);
}

PhysicsWorld::Impl::~Impl() {
  for (auto& b : bodies) RemoveBodyFromWorld(*b);
  for (auto& c : colliders) {
    if (c->object) world.removeCollisionObject(c->object.get());
  }
}

void PhysicsWorld::Impl::Flush() {
  if (resolveAll) {
    resolveAll = false;
    pending.clear();
    for (auto& c : colliders) pending.push_back(c.get());
  }
  if (!pending.empty()) {
    // Resolving may detach a part from a body that a later entry joins: take a copy.
    std::vector<ColliderEntry*> work;
    work.swap(pending);
    for (ColliderEntry* e : work) Resolve(*e);
  }
  for (auto& b : bodies) {
    if (b->dirty) RebuildBody(*b);
  }
}

void PhysicsWorld::Impl::SyncBeforeStep(float dt) {
  QueueEditedColliders();
  ApplyBodySettings();
  Flush();
  SyncBodies(dt);
  SyncMovedColliders();
  // Anything the moves above rebuilt.
  Flush();
}

// ---------------------------------------------------------------------------------------------
// The world

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine), impl_(std::make_unique<Impl>()) {
  impl_->world.setGravity(ToBt(gravity_));
  engine_.AddSystem(this);
}

PhysicsWorld::~PhysicsWorld() {
  engine_.RemoveSystem(this);
  for (auto& c : impl_->colliders) c->collider->entry_ = nullptr;
  for (auto& b : impl_->bodies) b->rb->entry_ = nullptr;
}

void PhysicsWorld::SetGravity(Vector3 g) {
  gravity_ = g;
  impl_->world.setGravity(ToBt(g));
  for (auto& b : impl_->bodies) {
    if (b->body) impl_->ApplyGravity(*b);
  }
}

size_t PhysicsWorld::colliderCount() const { return impl_->colliders.size(); }
size_t PhysicsWorld::bodyCount() const { return impl_->bodies.size(); }

void PhysicsWorld::FixedStep(float dt) {
  if (dt <= 0.0f) return;
  Impl& w = *impl_;
  w.SyncBeforeStep(dt);
  w.StepWheels(dt, *this);
  // One internal step of exactly dt: the engine already runs a fixed clock.
  w.world.stepSimulation(dt, 0);
  w.WriteBack();
  w.GatherContacts();
  w.Dispatch(engine_);
}

void PhysicsWorld::Flush() { impl_->Flush(); }

// ---------------------------------------------------------------------------------------------
// Registration

void PhysicsWorld::AddCollider(Collider& collider) {
  if (collider.entry_) return;
  auto entry = std::make_unique<ColliderEntry>();
  entry->collider = &collider;
  entry->wheel = dynamic_cast<WheelCollider*>(&collider);
  entry->id = impl_->nextId++;
  collider.entry_ = entry.get();
  impl_->pending.push_back(entry.get());
  impl_->colliders.push_back(std::move(entry));
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
  ColliderEntry* e = collider.entry_;
  if (!e) return;
  impl_->Detach(*e);
  // Leaving silently: a collider switched off inside a trigger raises no exit.
  impl_->ErasePairsOf(e);
  std::erase(impl_->pending, e);
  collider.entry_ = nullptr;
  std::erase_if(impl_->colliders, [e](const auto& p) { return p.get() == e; });
}

void PhysicsWorld::AddBody(Rigidbody& body) {
  if (body.entry_) return;
  auto entry = std::make_unique<BodyEntry>();
  entry->rb = &body;
  entry->id = impl_->nextId++;
  body.entry_ = entry.get();
  impl_->bodies.push_back(std::move(entry));
  // Colliders below may now belong to this body.
  impl_->resolveAll = true;
}

void PhysicsWorld::RemoveBody(Rigidbody& body) {
  BodyEntry* b = body.entry_;
  if (!b) return;
  if (b->body) {
    body.velocity_ = FromBt(b->body->getLinearVelocity());
    body.angularVelocity_ = FromBt(b->body->getAngularVelocity());
  }
  impl_->RemoveBodyFromWorld(*b);
  std::vector<ColliderEntry*> parts = b->solids;
  parts.insert(parts.end(), b->triggers.begin(), b->triggers.end());
  for (auto& c : impl_->colliders) {
    if (c->body == b && std::find(parts.begin(), parts.end(), c.get()) == parts.end()) parts.push_back(c.get());
  }
  for (ColliderEntry* e : parts) {
    impl_->Detach(*e);
    impl_->ErasePairsOf(e);
    impl_->pending.push_back(e);
  }
  body.entry_ = nullptr;
  std::erase_if(impl_->bodies, [b](const auto& p) { return p.get() == b; });
}

}  // namespace tw
