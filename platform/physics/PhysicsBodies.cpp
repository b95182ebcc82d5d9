// Bullet rigid bodies built from Rigidbody components: their mass, filter and settings, the sync
// with their transforms and pending forces before each step, and the write-back after it.

#include <algorithm>

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/Rigidbody.h"

namespace tw {

using namespace physics_detail;

// ---------------------------------------------------------------------------------------------
// Building

void PhysicsWorld::Impl::RemoveBodyFromWorld(BodyEntry& b) {
  if (b.inWorld) world.removeRigidBody(b.body.get());
  b.inWorld = false;
  // Stays set until AddBodyToWorld() clears it, so a body taken out counts as needing a rebuild.
  b.dirty = true;
}

// The body leaves the world before its shape, mass and flags change and is added again afterwards,
// because Bullet fixes the group and mask on insertion. Recording the matrix keeps
// FollowTransform() from taking this same pose for a new move.
void PhysicsWorld::Impl::RebuildBody(BodyEntry& b) {
  RemoveBodyFromWorld(b);
  const Transform& t = b.rb->transform();
  btTransform bodyPose(ToBt(t.rotation()), ToBt(t.position()));
  btCollisionShape* shape = BuildBodyShape(b, bodyPose);
  SetUpRigidBody(b, shape, bodyPose);
  b.matrix = t.localToWorldMatrix();
  AddBodyToWorld(b);
}

// Takes the component's settings and creates the Bullet body, or updates the one there is.
void PhysicsWorld::Impl::SetUpRigidBody(BodyEntry& b, btCollisionShape* shape, const btTransform& bodyPose) {
  Rigidbody& rb = *b.rb;
  b.kinematic = rb.isKinematic;
  b.mass = std::max(rb.mass, 1e-7f);
  b.gravity = rb.useGravity;
  b.constraints = rb.constraints;
  // Bullet reads mass zero as a body that forces cannot move, which suits a kinematic one; the
  // 1e-7 floor above keeps a dynamic body out of that case.
  float mass = b.kinematic ? 0.0f : b.mass;
  btVector3 inertia(0, 0, 0);
  if (!b.kinematic) {
    shape->calculateLocalInertia(mass, inertia);
    // A body with no solid shape still turns like a small ball.
    if (inertia.isZero()) inertia = btVector3(1, 1, 1) * (0.1f * mass);
  }
  if (!b.body) {
    // No motion state is passed; FollowTransform() and WriteBack() carry poses between component
    // and body instead.
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform = bodyPose;
    info.m_friction = 0.6f;
    info.m_rollingFriction = 0.0f;
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserPointer(&b);
    b.body->setUserIndex(kBodyTag);
    // Velocities set on the component before the body existed take effect here; an existing body
    // keeps the ones Bullet holds.
    b.body->setLinearVelocity(ToBt(rb.velocity_));
    b.body->setAngularVelocity(ToBt(rb.angularVelocity_));
  } else {
    b.body->setCollisionShape(shape);
    b.body->setMassProps(mass, inertia);
    b.body->setWorldTransform(bodyPose);
  }
  // With both poses equal, Bullet derives no velocity from the jump to the rebuilt pose.
  b.body->setInterpolationWorldTransform(bodyPose);
  b.body->updateInertiaTensor();
  // Bullet's own damping stays off because ApplyDragAndForces() applies the drag; using both would
  // slow the body twice.
  b.body->setDamping(0, 0);
  int flags = b.body->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT);
  if (b.kinematic) {
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    b.body->setLinearVelocity(btVector3(0, 0, 0));
    b.body->setAngularVelocity(btVector3(0, 0, 0));
  }
  b.body->setCollisionFlags(flags);
  // The forced call is needed because setActivationState() does not leave DISABLE_DEACTIVATION, so
  // a body turned dynamic could never fall asleep.
  b.body->forceActivationState(b.kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
  b.body->setDeactivationTime(0);
  ApplyGravity(b);
  ApplyConstraints(b);
}

void PhysicsWorld::Impl::AddBodyToWorld(BodyEntry& b) {
  int group = b.kinematic ? kGroupKinematic : kGroupDynamic;
  // Without solid colliders the group and mask are both zero: the body touches nothing but is
  // still moved by the world.
  int mask = b.solids.empty() ? 0 : MaskOf(group);
  world.addRigidBody(b.body.get(), b.solids.empty() ? 0 : group, mask);
  // Adding a body can make Bullet set the world's gravity on it, so the body's own choice is
  // applied again.
  ApplyGravity(b);
  b.inWorld = true;
  b.dirty = false;

  // Triggers that follow the body take its kind's group.
  for (ColliderEntry* trig : b.triggers) {
    // Group and mask are fixed on insertion, so a trigger has to be removed and added again to
    // change them.
    world.removeCollisionObject(trig->object.get());
    int g = GroupOf(*trig);
    world.addCollisionObject(trig->object.get(), g, MaskOf(g));
  }
}

void PhysicsWorld::Impl::ApplyGravity(BodyEntry& b) {
  int flags = b.body->getFlags();
  if (b.gravity && !b.kinematic) {
    b.body->setFlags(flags & ~BT_DISABLE_WORLD_GRAVITY);
    b.body->setGravity(world.getGravity());
  } else {
    // Both steps are needed: the flag stops Bullet from handing the world's gravity back, and the
    // zero vector clears what the body already had.
    b.body->setFlags(flags | BT_DISABLE_WORLD_GRAVITY);
    b.body->setGravity(btVector3(0, 0, 0));
  }
}

void PhysicsWorld::Impl::ApplyConstraints(BodyEntry& b) {
  auto c = b.constraints;
  // A factor of 0 blocks an axis and 1 leaves it free: freezing only position Y gives the linear
  // factor (1, 0, 1).
  auto factor = [&](RigidbodyConstraints flag) { return HasConstraint(c, flag) ? 0.0f : 1.0f; };
  b.body->setLinearFactor(btVector3(factor(RigidbodyConstraints::FreezePositionX),
                                    factor(RigidbodyConstraints::FreezePositionY),
                                    factor(RigidbodyConstraints::FreezePositionZ)));
  b.body->setAngularFactor(btVector3(factor(RigidbodyConstraints::FreezeRotationX),
                                     factor(RigidbodyConstraints::FreezeRotationY),
                                     factor(RigidbodyConstraints::FreezeRotationZ)));
}

// ---------------------------------------------------------------------------------------------
// Step phases

void PhysicsWorld::Impl::ApplyBodySettings() {
  for (auto& b : bodies) {
    Rigidbody& rb = *b->rb;
    // Clamped as in SetUpRigidBody(); otherwise a mass of 0 would differ from the stored 1e-7 at
    // every check and mark the body dirty each time.
    float mass = std::max(rb.mass, 1e-7f);
    if (!b->dirty && (rb.isKinematic != b->kinematic || mass != b->mass || rb.useGravity != b->gravity ||
                      rb.constraints != b->constraints)) {
      // A new mass or kinematic state needs a rebuild, which also picks up gravity and
      // constraints; those two alone can change on the live body.
      if (rb.isKinematic != b->kinematic || mass != b->mass) {
        if (rb.isKinematic) rb.velocity_ = rb.angularVelocity_ = Vector3{};
        b->dirty = true;
      } else {
        b->gravity = rb.useGravity;
        b->constraints = rb.constraints;
        ApplyGravity(*b);
        ApplyConstraints(*b);
        // A sleeping body would not respond to the new gravity or a freed axis.
        b->body->activate(true);
      }
    }
  }
}

void PhysicsWorld::Impl::SyncBodies(float dt) {
  for (auto& bp : bodies) {
    BodyEntry& b = *bp;
    FollowTransform(b);
    if (!b.kinematic) ApplyDragAndForces(b, dt);
  }
}

// Takes a pending MovePosition or MoveRotation, then the transform's pose if it changed.
void PhysicsWorld::Impl::FollowTransform(BodyEntry& b) {
  Rigidbody& rb = *b.rb;
  btRigidBody& body = *b.body;
  Transform& t = rb.transform();
  if (rb.hasMovePosition_ || rb.hasMoveRotation_) {
    // The move goes through the transform, so the comparison below picks it up like any other
    // change of pose.
    if (rb.hasMovePosition_) t.SetPosition(rb.movePosition_);
    if (rb.hasMoveRotation_) t.SetRotation(rb.moveRotation_);
    rb.hasMovePosition_ = rb.hasMoveRotation_ = false;
  }
  const Matrix4x4& m = t.localToWorldMatrix();
  // An equal matrix means neither the object nor a parent has moved since the last sync, so the
  // body keeps its simulated pose and may stay asleep.
  if (SameMatrix(m, b.matrix)) return;
  b.matrix = m;
  btTransform pose(ToBt(t.rotation()), ToBt(t.position()));
  body.setWorldTransform(pose);
  // A kinematic body sweeps from its last pose (Bullet derives its velocity); a dynamic one jumps.
  if (!b.kinematic) body.setInterpolationWorldTransform(pose);
  body.activate(true);
  world.updateSingleAabb(&body);
}

// Damps a dynamic body, applies the forces gathered since the last step and a sleep request.
void PhysicsWorld::Impl::ApplyDragAndForces(BodyEntry& b, float dt) {
  Rigidbody& rb = *b.rb;
  btRigidBody& body = *b.body;
  // Read before the pushes below, so drag does not weaken an impulse in the step that applies it.
  btVector3 v = body.getLinearVelocity();
  btVector3 w = body.getAngularVelocity();
  // With drag 0.5 and dt 0.02 the body keeps 0.99 of its speed. Drag 60 would give -0.2, which is
  // clamped to 0 so the body stops instead of reversing.
  float linearKeep = std::max(0.0f, 1.0f - rb.drag * dt);
  float angularKeep = std::max(0.0f, 1.0f - rb.angularDrag * dt);
  if (linearKeep != 1.0f) body.setLinearVelocity(v * linearKeep);
  if (angularKeep != 1.0f) body.setAngularVelocity(w * angularKeep);
  bool pushed = false;
  auto nonZero = [](Vector3 x) { return x.x != 0.0f || x.y != 0.0f || x.z != 0.0f; };
  if (nonZero(rb.force_)) body.applyCentralForce(ToBt(rb.force_)), pushed = true;
  if (nonZero(rb.torque_)) body.applyTorque(ToBt(rb.torque_)), pushed = true;
  if (nonZero(rb.impulse_)) body.applyCentralImpulse(ToBt(rb.impulse_)), pushed = true;
  if (nonZero(rb.angularImpulse_)) body.applyTorqueImpulse(ToBt(rb.angularImpulse_)), pushed = true;
  if (nonZero(rb.deltaAngularVelocity_)) {
    // Added straight to the velocity, so inertia plays no part; the angular factor must be
    // multiplied in here to keep frozen axes still.
    body.setAngularVelocity(body.getAngularVelocity() + ToBt(rb.deltaAngularVelocity_) * body.getAngularFactor());
    pushed = true;
  }
  // Cleared once handed over, or the same push would act again in the next step.
  rb.force_ = rb.torque_ = rb.impulse_ = rb.angularImpulse_ = rb.deltaAngularVelocity_ = Vector3{};
  if (pushed) body.activate(true);
  // Handled after the pushes, so a sleep request wins over anything gathered for the same step.
  if (rb.sleepRequested_) {
    rb.sleepRequested_ = false;
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    body.clearForces();
    body.setActivationState(ISLAND_SLEEPING);
  }
  // Includes drag and impulses but not forces, which Bullet integrates during the step.
  b.stepStartVelocity = FromBt(body.getLinearVelocity());
}

void PhysicsWorld::Impl::WriteBack() {
  for (auto& bp : bodies) {
    BodyEntry& b = *bp;
    // A kinematic body follows its transform, so there is nothing to copy back.
    if (b.kinematic || !b.inWorld) continue;
    btRigidBody& body = *b.body;
    Rigidbody& rb = *b.rb;
    rb.velocity_ = FromBt(body.getLinearVelocity());
    rb.angularVelocity_ = FromBt(body.getAngularVelocity());
    // Velocities are copied even for a sleeping body, but its pose has not changed and the
    // transform is left alone.
    if (!body.isActive()) continue;
    const btTransform& pose = body.getWorldTransform();
    Transform& t = rb.transform();
    t.SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
    // Remembering the written matrix stops the next FollowTransform() from treating the
    // simulation's own result as an outside move.
    b.matrix = t.localToWorldMatrix();
  }
}

// ---------------------------------------------------------------------------------------------
// Reads and writes from Rigidbody

Vector3 PhysicsWorld::VelocityOf(const Rigidbody& body) const {
  // Bullet holds the current value for a dynamic body; a kinematic or not yet built one answers
  // from the component's field.
  if (body.entry_ && body.entry_->body && !body.entry_->kinematic)
    return FromBt(body.entry_->body->getLinearVelocity());
  return body.velocity_;
}

Vector3 PhysicsWorld::AngularVelocityOf(const Rigidbody& body) const {
  if (body.entry_ && body.entry_->body && !body.entry_->kinematic) {
    return FromBt(body.entry_->body->getAngularVelocity());
  }
  return body.angularVelocity_;
}

void PhysicsWorld::SetVelocityOf(Rigidbody& body, Vector3 v, bool angular) {
  (angular ? body.angularVelocity_ : body.velocity_) = v;
  // The field is already written by now, so a body built later starts with this velocity.
  BodyEntry* b = body.entry_;
  if (!b || !b->body || b->kinematic) return;
  if (angular) {
    b->body->setAngularVelocity(ToBt(v) * b->body->getAngularFactor());
  } else {
    // Frozen axes drop out: (3, 4, 0) with position Y frozen becomes (3, 0, 0).
    b->body->setLinearVelocity(ToBt(v) * b->body->getLinearFactor());
  }
  if (v.sqrMagnitude() > 0.0f) b->body->activate(true);
}

bool PhysicsWorld::PoseOf(const Rigidbody& body, Vector3& position, Quaternion& rotation) const {
  const BodyEntry* b = body.entry_;
  // On false, `position` and `rotation` are left untouched.
  if (!b || !b->body || !b->inWorld) return false;
  position = FromBt(b->body->getWorldTransform().getOrigin());
  rotation = FromBt(b->body->getWorldTransform().getRotation());
  return true;
}

void PhysicsWorld::SetSleeping(Rigidbody& body, bool sleep) {
  BodyEntry* b = body.entry_;
  if (sleep) {
    // Only noted here and carried out by ApplyDragAndForces(); waking, in contrast, acts at once
    // and withdraws a pending request.
    body.sleepRequested_ = true;
    return;
  }
  body.sleepRequested_ = false;
  if (b && b->body) b->body->activate(true);
}

bool PhysicsWorld::IsSleeping(const Rigidbody& body) const {
  const BodyEntry* b = body.entry_;
  if (!b || !b->body) return false;
  // A request not yet carried out already counts as sleeping.
  return b->body->getActivationState() == ISLAND_SLEEPING || body.sleepRequested_;
}

void PhysicsWorld::ApplyKinematicSwitch(Rigidbody& body) {
  BodyEntry* b = body.entry_;
  if (body.isKinematic) {
    body.velocity_ = body.angularVelocity_ = Vector3{};
    // Pending pushes are dropped too, or they would fire once the body became dynamic again.
    body.force_ = body.torque_ = body.impulse_ = body.angularImpulse_ = body.deltaAngularVelocity_ = Vector3{};
  }
  if (!b || !b->body) return;
  if (b->kinematic == body.isKinematic) return;
  if (body.isKinematic) {
    b->body->setLinearVelocity(btVector3(0, 0, 0));
    b->body->setAngularVelocity(btVector3(0, 0, 0));
  }
  // Rebuilt at once instead of being marked dirty, so mass, flags and collision group match the
  // new state on return.
  impl_->RebuildBody(*b);
}

}  // namespace tw
