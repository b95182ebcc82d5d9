#include "platform/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "platform/log/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"

namespace tw {

namespace physics_detail {

struct BodyEntry;

// A collider as the world built it.
struct ColliderEntry {
  Collider* collider = nullptr;
  WheelCollider* wheel = nullptr;  // set for wheels, which have no shape of their own
  uint32_t id = 0;
  BodyEntry* body = nullptr;  // the body it moves with; nullptr when static
  ColliderShape shape;        // as built
  Vector3 scale{1.0f, 1.0f, 1.0f};
  bool trigger = false;
  bool built = false;
  std::unique_ptr<btCollisionShape> btShape;
  std::unique_ptr<btCollisionObject> object;  // static colliders and triggers stand alone
  int compoundIndex = -1;                     // solid part of a body's compound shape
  btTransform childTransform;                 // its place in the compound
  Matrix4x4 matrix;                           // the transform's world matrix when last synced
};

// A rigid body as the world built it.
struct BodyEntry {
  Rigidbody* rb = nullptr;
  uint32_t id = 0;
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCompoundShape> compound;
  std::vector<ColliderEntry*> solids;    // compound parts, in child order
  std::vector<ColliderEntry*> triggers;  // stand-alone triggers that follow the body
  bool inWorld = false;
  bool dirty = true;  // compound, mass or filter must be rebuilt
  bool kinematic = false;
  float mass = 1.0f;
  bool gravity = true;
  RigidbodyConstraints constraints = RigidbodyConstraints::None;
  Matrix4x4 matrix;
  Vector3 stepStartVelocity;
};

}  // namespace physics_detail

using physics_detail::BodyEntry;
using physics_detail::ColliderEntry;

namespace {

constexpr int kColliderTag = 1;
constexpr int kBodyTag = 2;
constexpr float kMaxRayLength = 1e6f;

// Broad-phase groups: static colliders never meet each other and kinematic solids never meet
// each other, so those pairs are not even tested.
constexpr int kGroupStatic = 1;
constexpr int kGroupKinematic = 2;
constexpr int kGroupDynamic = 4;
constexpr int kGroupKinematicTrigger = 8;
constexpr int kMaskStatic = kGroupKinematic | kGroupDynamic | kGroupKinematicTrigger;
constexpr int kMaskKinematic = kGroupStatic | kGroupDynamic | kGroupKinematicTrigger;
constexpr int kMaskAll = kGroupStatic | kGroupKinematic | kGroupDynamic | kGroupKinematicTrigger;

btVector3 ToBt(Vector3 v) { return btVector3(v.x, v.y, v.z); }
Vector3 FromBt(const btVector3& v) {
  return Vector3{static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z())};
}
btQuaternion ToBt(Quaternion q) { return btQuaternion(q.x, q.y, q.z, q.w); }
Quaternion FromBt(const btQuaternion& q) {
  return Quaternion{static_cast<float>(q.x()), static_cast<float>(q.y()), static_cast<float>(q.z()),
                    static_cast<float>(q.w())};
}

bool SameMatrix(const Matrix4x4& a, const Matrix4x4& b) { return std::memcmp(a.m, b.m, sizeof(a.m)) == 0; }

Vector3 AbsScale(Vector3 s) { return Vector3{std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}; }

// The world pose of a collider's shape: its transform moved by the scaled center.
btTransform ShapePose(const Collider& c, const ColliderShape& shape, Vector3 scale) {
  const Transform& t = c.transform();
  Quaternion r = t.rotation();
  Vector3 p = t.position() + r * Vector3::Scale(shape.center, scale);
  return btTransform(ToBt(r), ToBt(p));
}

std::unique_ptr<btCollisionShape> CreateShape(const ColliderShape& s, Vector3 scale, const Collider& owner) {
  constexpr float kMin = 1e-4f;
  switch (s.kind) {
    case ColliderShapeKind::None:
      return nullptr;
    case ColliderShapeKind::Box: {
      Vector3 half = Vector3::Scale(AbsScale(s.size), scale) * 0.5f;
      half = Vector3::Max(half, Vector3{kMin, kMin, kMin});
      auto box = std::make_unique<btBoxShape>(ToBt(half));
      // The margin lies inside the box; keep it smaller than a thin box.
      box->setMargin(std::min(0.04f, std::min({half.x, half.y, half.z}) * 0.5f));
      return box;
    }
    case ColliderShapeKind::Sphere: {
      float r = std::fabs(s.radius) * std::max({scale.x, scale.y, scale.z});
      return std::make_unique<btSphereShape>(std::max(r, kMin));
    }
    case ColliderShapeKind::Capsule: {
      int axis = std::clamp(s.direction, 0, 2);
      float axial = scale[axis];
      float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
      float r = std::max(std::fabs(s.radius) * across, kMin);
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
      for (const Vector3& p : s.points) hull->addPoint(ToBt(Vector3::Scale(p, scale)), false);
      hull->recalcLocalAabb();
      return hull;
    }
  }
  return nullptr;
}

bool LayerSelected(const Collider& c, int layerMask) {
  int layer = c.gameObject().layer();
  return layer < 0 || layer > 31 || (layerMask & (1 << layer)) != 0;
}

// The collider behind a Bullet object; compound children are found by their child index.
ColliderEntry* EntryOfObject(const btCollisionObject* o, int childIndex) {
  if (o->getUserIndex() == kColliderTag) return static_cast<ColliderEntry*>(o->getUserPointer());
  if (o->getUserIndex() != kBodyTag) return nullptr;
  auto* b = static_cast<BodyEntry*>(o->getUserPointer());
  if (b->solids.empty()) return nullptr;
  if (childIndex >= 0 && childIndex < static_cast<int>(b->solids.size())) return b->solids[childIndex];
  return b->solids.front();
}

uint64_t PairKey(const ColliderEntry* a, const ColliderEntry* b) {
  uint32_t lo = std::min(a->id, b->id), hi = std::max(a->id, b->id);
  return (static_cast<uint64_t>(lo) << 32) | hi;
}

}  // namespace

// ---------------------------------------------------------------------------------------------

struct PhysicsWorld::Impl {
  // Pairs that belong to the same body never meet; otherwise the groups decide.
  struct Filter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
      if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
          !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask)) {
        return false;
      }
      return OwnerBody(p0) == nullptr || OwnerBody(p0) != OwnerBody(p1);
    }
    static const BodyEntry* OwnerBody(btBroadphaseProxy* p) {
      auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
      if (o->getUserIndex() == kBodyTag) return static_cast<const BodyEntry*>(o->getUserPointer());
      if (o->getUserIndex() == kColliderTag) return static_cast<const ColliderEntry*>(o->getUserPointer())->body;
      return nullptr;
    }
  };

  struct Pair {
    ColliderEntry* a = nullptr;
    ColliderEntry* b = nullptr;
    bool trigger = false;
    uint32_t lastSeen = 0;
  };

  enum class EventKind { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter };
  struct Contact {
    Vector3 point;
    Vector3 normalOnB;  // from b towards a
    float distance;
  };
  struct Event {
    EventKind kind;
    Ref<Collider> a;
    Ref<Collider> b;
    Vector3 velocityA;
    Vector3 velocityB;
    std::vector<Contact> contacts;
  };

  btDefaultCollisionConfiguration config;
  btSphereBoxCollisionAlgorithm::CreateFunc sphereBox;
  btSphereBoxCollisionAlgorithm::CreateFunc boxSphere;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  Filter filter;
  btEmptyShape emptyShape;

  std::vector<std::unique_ptr<ColliderEntry>> colliders;
  std::vector<std::unique_ptr<BodyEntry>> bodies;
  std::vector<ColliderEntry*> pending;  // to (re)build at the next flush
  bool resolveAll = false;
  uint32_t nextId = 1;
  uint32_t stepIndex = 0;
  std::unordered_map<uint64_t, Pair> pairs;
  std::unordered_map<uint64_t, size_t> collisionEventOfPair;  // this step's collision entries
  std::vector<Event> events;
  std::vector<Ref<Component>> receivers;
  ColliderShape scratchShape;

  Impl() {
    // Spheres against boxes (the harbour's balls and trigger zones) get the exact closed-form
    // test instead of the general convex one.
    boxSphere.m_swapped = true;
    dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &sphereBox);
    dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &boxSphere);
    world.getPairCache()->setOverlapFilterCallback(&filter);
    // Static colliders are refreshed by hand when they move, not every step.
    world.setForceUpdateAllAabbs(false);
  }

  ~Impl() {
    for (auto& b : bodies) RemoveBodyFromWorld(*b);
    for (auto& c : colliders) {
      if (c->object) world.removeCollisionObject(c->object.get());
    }
  }

  // --- structure ---

  static Rigidbody* FindBody(const Collider& c) {
    for (const Transform* t = &c.transform(); t; t = t->parent()) {
      for (const auto& comp : t->gameObject().components()) {
        auto* rb = dynamic_cast<Rigidbody*>(comp.get());
        if (rb && rb->IsAlive() && rb->entry_) return rb;
      }
    }
    return nullptr;
  }

  static bool IsDynamic(const ColliderEntry* e) { return e->body && !e->body->kinematic; }

  static int GroupOf(const ColliderEntry& e) {
    if (!e.body) return kGroupStatic;
    if (!e.body->kinematic) return kGroupDynamic;
    return e.trigger ? kGroupKinematicTrigger : kGroupKinematic;
  }
  static int MaskOf(int group) {
    if (group == kGroupStatic) return kMaskStatic;
    if (group == kGroupKinematic) return kMaskKinematic;
    return kMaskAll;
  }

  void RemoveBodyFromWorld(BodyEntry& b) {
    if (b.inWorld) world.removeRigidBody(b.body.get());
    b.inWorld = false;
    b.dirty = true;
  }

  void Detach(ColliderEntry& e) {
    if (!e.built) return;
    if (e.object) {
      world.removeCollisionObject(e.object.get());
      e.object.reset();
    }
    if (BodyEntry* b = e.body) {
      if (e.compoundIndex >= 0) {
        // The compound still points at this shape: take the body out until it is rebuilt.
        RemoveBodyFromWorld(*b);
        b->compound.reset();
        if (b->body) b->body->setCollisionShape(&emptyShape);
        std::erase(b->solids, &e);
      }
      std::erase(b->triggers, &e);
    }
    e.btShape.reset();
    e.body = nullptr;
    e.built = false;
    e.compoundIndex = -1;
  }

  void Build(ColliderEntry& e, BodyEntry* body) {
    Collider& c = *e.collider;
    e.shape = scratchShape;
    e.trigger = c.isTrigger;
    e.body = body;
    e.built = true;
    e.matrix = c.transform().localToWorldMatrix();
    e.scale = AbsScale(c.transform().lossyScale());
    if (e.wheel) return;
    e.btShape = CreateShape(e.shape, e.scale, c);
    if (!e.btShape) return;
    if (body && !e.trigger) {
      body->solids.push_back(&e);
      RemoveBodyFromWorld(*body);
      return;
    }
    e.object = std::make_unique<btCollisionObject>();
    e.object->setCollisionShape(e.btShape.get());
    e.object->setUserPointer(&e);
    e.object->setUserIndex(kColliderTag);
    int flags = body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (e.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    e.object->setCollisionFlags(flags);
    if (body) e.object->setActivationState(DISABLE_DEACTIVATION);
    e.object->setWorldTransform(ShapePose(c, e.shape, e.scale));
    int group = GroupOf(e);
    world.addCollisionObject(e.object.get(), group, MaskOf(group));
    if (body) body->triggers.push_back(&e);
  }

  // Re-reads a collider's owner, shape and trigger switch; rebuilds what changed.
  void Resolve(ColliderEntry& e) {
    Rigidbody* rb = FindBody(*e.collider);
    BodyEntry* body = rb ? rb->entry_ : nullptr;
    e.collider->DescribeShape(scratchShape);
    Vector3 scale = AbsScale(e.collider->transform().lossyScale());
    if (e.built && body == e.body && scratchShape == e.shape && e.trigger == e.collider->isTrigger &&
        scale == e.scale) {
      return;
    }
    Detach(e);
    Build(e, body);
  }

  void RebuildBody(BodyEntry& b) {
    Rigidbody& rb = *b.rb;
    RemoveBodyFromWorld(b);
    const Transform& t = rb.transform();
    btTransform bodyPose(ToBt(t.rotation()), ToBt(t.position()));
    btTransform inverse = bodyPose.inverse();

    b.compound.reset();
    btCollisionShape* shape = &emptyShape;
    ColliderEntry* only = b.solids.size() == 1 ? b.solids.front() : nullptr;
    if (only && &only->collider->gameObject() == &rb.gameObject() && only->shape.center == Vector3::zero()) {
      // One shape at the body's origin needs no compound: the pair tests stay specialised.
      only->childTransform.setIdentity();
      only->compoundIndex = 0;
      shape = only->btShape.get();
    } else if (!b.solids.empty()) {
      b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.solids.size()));
      for (size_t i = 0; i < b.solids.size(); ++i) {
        ColliderEntry& part = *b.solids[i];
        part.childTransform = inverse * ShapePose(*part.collider, part.shape, part.scale);
        part.compoundIndex = static_cast<int>(i);
        b.compound->addChildShape(part.childTransform, part.btShape.get());
      }
      shape = b.compound.get();
    }

    b.kinematic = rb.isKinematic;
    b.mass = std::max(rb.mass, 1e-7f);
    b.gravity = rb.useGravity;
    b.constraints = rb.constraints;
    float mass = b.kinematic ? 0.0f : b.mass;
    btVector3 inertia(0, 0, 0);
    if (!b.kinematic) {
      shape->calculateLocalInertia(mass, inertia);
      // A body with no solid shape still turns like a small ball.
      if (inertia.isZero()) inertia = btVector3(1, 1, 1) * (0.1f * mass);
    }
    if (!b.body) {
      btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
      info.m_startWorldTransform = bodyPose;
      info.m_friction = 0.6f;
      info.m_rollingFriction = 0.0f;
      b.body = std::make_unique<btRigidBody>(info);
      b.body->setUserPointer(&b);
      b.body->setUserIndex(kBodyTag);
      b.body->setLinearVelocity(ToBt(rb.velocity_));
      b.body->setAngularVelocity(ToBt(rb.angularVelocity_));
    } else {
      b.body->setCollisionShape(shape);
      b.body->setMassProps(mass, inertia);
      b.body->setWorldTransform(bodyPose);
    }
    b.body->setInterpolationWorldTransform(bodyPose);
    b.body->updateInertiaTensor();
    b.body->setDamping(0, 0);
    int flags = b.body->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT);
    if (b.kinematic) {
      flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
      b.body->setLinearVelocity(btVector3(0, 0, 0));
      b.body->setAngularVelocity(btVector3(0, 0, 0));
    }
    b.body->setCollisionFlags(flags);
    b.body->forceActivationState(b.kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    b.body->setDeactivationTime(0);
    ApplyGravity(b);
    ApplyConstraints(b);
    b.matrix = t.localToWorldMatrix();

    int group = b.kinematic ? kGroupKinematic : kGroupDynamic;
    int mask = b.solids.empty() ? 0 : MaskOf(group);
    world.addRigidBody(b.body.get(), b.solids.empty() ? 0 : group, mask);
    ApplyGravity(b);
    b.inWorld = true;
    b.dirty = false;

    // Triggers that follow the body take its kind's group.
    for (ColliderEntry* trig : b.triggers) {
      world.removeCollisionObject(trig->object.get());
      int g = GroupOf(*trig);
      world.addCollisionObject(trig->object.get(), g, MaskOf(g));
    }
  }

  void ApplyGravity(BodyEntry& b) {
    int flags = b.body->getFlags();
    if (b.gravity && !b.kinematic) {
      b.body->setFlags(flags & ~BT_DISABLE_WORLD_GRAVITY);
      b.body->setGravity(world.getGravity());
    } else {
      b.body->setFlags(flags | BT_DISABLE_WORLD_GRAVITY);
      b.body->setGravity(btVector3(0, 0, 0));
    }
  }

  void ApplyConstraints(BodyEntry& b) {
    auto c = b.constraints;
    auto factor = [&](RigidbodyConstraints flag) { return HasConstraint(c, flag) ? 0.0f : 1.0f; };
    b.body->setLinearFactor(btVector3(factor(RigidbodyConstraints::FreezePositionX),
                                      factor(RigidbodyConstraints::FreezePositionY),
                                      factor(RigidbodyConstraints::FreezePositionZ)));
    b.body->setAngularFactor(btVector3(factor(RigidbodyConstraints::FreezeRotationX),
                                       factor(RigidbodyConstraints::FreezeRotationY),
                                       factor(RigidbodyConstraints::FreezeRotationZ)));
  }

  void Flush() {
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

  void ErasePairsOf(const ColliderEntry* e) {
    std::erase_if(pairs, [e](const auto& kv) { return kv.second.a == e || kv.second.b == e; });
  }

  // --- the step ---

  void SyncBeforeStep(float dt) {
    // Field edits (shape, trigger switch, scale) rebuild the collider.
    for (auto& c : colliders) {
      ColliderEntry& e = *c;
      if (!e.built) continue;
      e.collider->DescribeShape(scratchShape);
      if (!(scratchShape == e.shape) || e.trigger != e.collider->isTrigger) pending.push_back(&e);
    }
    for (auto& b : bodies) {
      Rigidbody& rb = *b->rb;
      float mass = std::max(rb.mass, 1e-7f);
      if (!b->dirty && (rb.isKinematic != b->kinematic || mass != b->mass || rb.useGravity != b->gravity ||
                        rb.constraints != b->constraints)) {
        if (rb.isKinematic != b->kinematic || mass != b->mass) {
          if (rb.isKinematic) rb.velocity_ = rb.angularVelocity_ = Vector3{};
          b->dirty = true;
        } else {
          b->gravity = rb.useGravity;
          b->constraints = rb.constraints;
          ApplyGravity(*b);
          ApplyConstraints(*b);
          b->body->activate(true);
        }
      }
    }
    Flush();

    for (auto& bp : bodies) {
      BodyEntry& b = *bp;
      Rigidbody& rb = *b.rb;
      btRigidBody& body = *b.body;
      Transform& t = rb.transform();
      if (rb.hasMovePosition_ || rb.hasMoveRotation_) {
        if (rb.hasMovePosition_) t.SetPosition(rb.movePosition_);
        if (rb.hasMoveRotation_) t.SetRotation(rb.moveRotation_);
        rb.hasMovePosition_ = rb.hasMoveRotation_ = false;
      }
      const Matrix4x4& m = t.localToWorldMatrix();
      if (!SameMatrix(m, b.matrix)) {
        b.matrix = m;
        btTransform pose(ToBt(t.rotation()), ToBt(t.position()));
        body.setWorldTransform(pose);
        // A kinematic body sweeps from its last pose (Bullet derives its velocity); a dynamic one jumps.
        if (!b.kinematic) body.setInterpolationWorldTransform(pose);
        body.activate(true);
        world.updateSingleAabb(&body);
      }
      if (b.kinematic) continue;

      btVector3 v = body.getLinearVelocity();
      btVector3 w = body.getAngularVelocity();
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
        body.setAngularVelocity(body.getAngularVelocity() + ToBt(rb.deltaAngularVelocity_) * body.getAngularFactor());
        pushed = true;
      }
      rb.force_ = rb.torque_ = rb.impulse_ = rb.angularImpulse_ = rb.deltaAngularVelocity_ = Vector3{};
      if (pushed) body.activate(true);
      if (rb.sleepRequested_) {
        rb.sleepRequested_ = false;
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
        body.clearForces();
        body.setActivationState(ISLAND_SLEEPING);
      }
      b.stepStartVelocity = FromBt(body.getLinearVelocity());
    }

    // Colliders that moved: stand-alone ones jump, compound parts on child objects shift.
    for (auto& c : colliders) {
      ColliderEntry& e = *c;
      if (!e.built || !e.btShape) continue;
      const Matrix4x4& m = e.collider->transform().localToWorldMatrix();
      if (SameMatrix(m, e.matrix)) continue;
      e.matrix = m;
      Vector3 scale = AbsScale(e.collider->transform().lossyScale());
      if (!(scale == e.scale)) {
        e.collider->DescribeShape(scratchShape);
        Rigidbody* rb = FindBody(*e.collider);
        Detach(e);
        Build(e, rb ? rb->entry_ : nullptr);
        continue;
      }
      if (e.object) {
        e.object->setWorldTransform(ShapePose(*e.collider, e.shape, e.scale));
        world.updateSingleAabb(e.object.get());
      } else if (e.body && e.compoundIndex >= 0 && e.body->compound &&
                 &e.collider->gameObject() != &e.body->rb->gameObject()) {
        btTransform child = e.body->body->getWorldTransform().inverse() * ShapePose(*e.collider, e.shape, e.scale);
        if (!(child.getOrigin() - e.childTransform.getOrigin()).fuzzyZero() ||
            child.getRotation().angleShortestPath(e.childTransform.getRotation()) > 1e-4f) {
          e.childTransform = child;
          e.body->compound->updateChildTransform(e.compoundIndex, child, true);
        }
      }
    }
    // Anything the moves above rebuilt.
    Flush();
  }

  void WriteBack() {
    for (auto& bp : bodies) {
      BodyEntry& b = *bp;
      if (b.kinematic || !b.inWorld) continue;
      btRigidBody& body = *b.body;
      Rigidbody& rb = *b.rb;
      rb.velocity_ = FromBt(body.getLinearVelocity());
      rb.angularVelocity_ = FromBt(body.getAngularVelocity());
      if (!body.isActive()) continue;
      const btTransform& pose = body.getWorldTransform();
      Transform& t = rb.transform();
      t.SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
      b.matrix = t.localToWorldMatrix();
    }
  }

  void GatherContacts() {
    ++stepIndex;
    events.clear();
    collisionEventOfPair.clear();
    int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
      btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
      int count = m->getNumContacts();
      for (int p = 0; p < count; ++p) {
        const btManifoldPoint& pt = m->getContactPoint(p);
        ColliderEntry* a = EntryOfObject(m->getBody0(), pt.m_index0);
        ColliderEntry* b = EntryOfObject(m->getBody1(), pt.m_index1);
        if (!a || !b || a == b) continue;
        bool trigger = a->trigger || b->trigger;
        // Triggers need true overlap; solids count from the first kept contact (within the
        // manifold's breaking distance), before the solver has slowed the approach.
        if (trigger && pt.getDistance() >= 0.0f) continue;
        if (!trigger && !IsDynamic(a) && !IsDynamic(b)) continue;
        uint64_t key = PairKey(a, b);
        auto [it, inserted] = pairs.try_emplace(key);
        Pair& pair = it->second;
        if (inserted) {
          pair = Pair{a, b, trigger, stepIndex};
          Event ev{trigger ? EventKind::TriggerEnter : EventKind::CollisionEnter,
                   Ref<Collider>(a->collider),
                   Ref<Collider>(b->collider),
                   {},
                   {},
                   {}};
          if (!trigger) {
            ev.velocityA = a->body ? a->body->stepStartVelocity : Vector3{};
            ev.velocityB = b->body ? b->body->stepStartVelocity : Vector3{};
            collisionEventOfPair[key] = events.size();
          }
          events.push_back(std::move(ev));
        } else if (pair.lastSeen != stepIndex) {
          pair.lastSeen = stepIndex;
          if (pair.trigger) {
            events.push_back(Event{
                EventKind::TriggerStay, Ref<Collider>(pair.a->collider), Ref<Collider>(pair.b->collider), {}, {}, {}});
          }
        }
        if (!trigger) {
          auto ce = collisionEventOfPair.find(key);
          if (ce != collisionEventOfPair.end()) {
            // Keep the normal pointing from the pair's b towards its a.
            bool flipped = pair.a != a;
            Vector3 n = FromBt(pt.m_normalWorldOnB);
            Vector3 onA = FromBt(pt.getPositionWorldOnA()), onB = FromBt(pt.getPositionWorldOnB());
            events[ce->second].contacts.push_back(
                Contact{flipped ? onA : onB, flipped ? -n : n, static_cast<float>(pt.getDistance())});
          }
        }
      }
    }
    for (auto it = pairs.begin(); it != pairs.end();) {
      if (it->second.lastSeen != stepIndex) {
        if (it->second.trigger) {
          events.push_back(Event{EventKind::TriggerExit,
                                 Ref<Collider>(it->second.a->collider),
                                 Ref<Collider>(it->second.b->collider),
                                 {},
                                 {},
                                 {}});
        }
        it = pairs.erase(it);
      } else {
        ++it;
      }
    }
  }

  void Deliver(Engine& engine, const Event& ev, Collider& self, Collider& other, bool selfIsA) {
    GameObject* objects[2] = {&self.gameObject(), nullptr};
    if (Rigidbody* rb = self.attachedRigidbody(); rb && &rb->gameObject() != objects[0]) objects[1] = &rb->gameObject();
    Ref<Collider> otherRef(&other);
    Collision collision;
    if (ev.kind == EventKind::CollisionEnter) {
      collision.collider = &other;
      collision.gameObject = &other.gameObject();
      collision.rigidbody = other.attachedRigidbody();
      collision.relativeVelocity = selfIsA ? ev.velocityB - ev.velocityA : ev.velocityA - ev.velocityB;
      for (const Contact& c : ev.contacts) {
        collision.contacts.push_back(
            ContactPoint{c.point, selfIsA ? c.normalOnB : -c.normalOnB, c.distance, &self, &other});
      }
    }
    for (GameObject* object : objects) {
      if (!object) continue;
      receivers.clear();
      for (const auto& c : object->components()) {
        if (c->IsAlive()) receivers.emplace_back(c.get());
      }
      for (const Ref<Component>& ref : receivers) {
        Component* c = ref.Get();
        if (!c || !otherRef) continue;
        switch (ev.kind) {
          case EventKind::TriggerEnter:
            engine.Guard(c, "OnTriggerEnter", [&] { c->OnTriggerEnter(other); });
            break;
          case EventKind::TriggerStay:
            engine.Guard(c, "OnTriggerStay", [&] { c->OnTriggerStay(other); });
            break;
          case EventKind::TriggerExit:
            engine.Guard(c, "OnTriggerExit", [&] { c->OnTriggerExit(other); });
            break;
          case EventKind::CollisionEnter:
            engine.Guard(c, "OnCollisionEnter", [&] { c->OnCollisionEnter(collision); });
            break;
        }
      }
    }
  }

  void Dispatch(Engine& engine) {
    // Handlers may add events' worth of work (destroying, disabling): read from a copy.
    std::vector<Event> work;
    work.swap(events);
    for (const Event& ev : work) {
      Collider* a = ev.a.Get();
      Collider* b = ev.b.Get();
      // A collider switched off or destroyed by an earlier handler takes no further part.
      if (!a || !b) continue;
      if (ev.kind != EventKind::TriggerExit && (!a->entry_ || !b->entry_)) continue;
      Deliver(engine, ev, *a, *b, true);
      if ((b = ev.b.Get()) && (a = ev.a.Get())) Deliver(engine, ev, *b, *a, false);
    }
    work.clear();
    if (events.empty()) events.swap(work);
  }

  // --- wheels ---

  void StepWheels(float dt, PhysicsWorld& self) {
    for (auto& c : colliders) {
      ColliderEntry& e = *c;
      if (!e.wheel || !e.built) continue;
      WheelCollider& wheel = *e.wheel;
      BodyEntry* b = e.body;
      if (!b || !b->inWorld || b->kinematic || !wheel.isActiveAndEnabled()) {
        wheel.grounded_ = false;
        wheel.rpm_ *= 0.98f;
        continue;
      }
      int wheelsOnBody = 0;
      for (auto& other : colliders) wheelsOnBody += (other->wheel && other->body == b) ? 1 : 0;
      btRigidBody& body = *b->body;
      Vector3 bodyPos = FromBt(body.getWorldTransform().getOrigin());
      Quaternion bodyRot = FromBt(body.getWorldTransform().getRotation());
      Vector3 up = bodyRot * Vector3::up();
      Vector3 origin = wheel.transform().position();
      float reach = wheel.suspensionDistance + wheel.radius;
      RaycastHit hit;
      wheel.lastCompression_ = wheel.compression_;
      if (!self.Raycast(origin, -up, reach, -1, hit, b->rb, false)) {
        wheel.grounded_ = false;
        wheel.compression_ = 0.0f;
        float inertia = 0.5f * std::max(wheel.wheelMass, 0.1f) * wheel.radius * wheel.radius;
        float spin = wheel.rpm_ * 2.0f * Mathf::kPI / 60.0f;
        spin += (wheel.motorTorque - Mathf::Sign(spin) * wheel.brakeTorque) / std::max(inertia, 1e-3f) * dt;
        spin *= 0.99f;
        wheel.rpm_ = spin * 60.0f / (2.0f * Mathf::kPI);
        wheel.spinDegrees_ = std::fmod(wheel.spinDegrees_ + wheel.rpm_ * 6.0f * dt, 360.0f);
        continue;
      }
      wheel.grounded_ = true;
      wheel.compression_ = std::clamp(reach - hit.distance, 0.0f, wheel.suspensionDistance);
      float compressionSpeed = (wheel.compression_ - wheel.lastCompression_) / dt;
      float load =
          std::max(0.0f, wheel.suspensionSpring * wheel.compression_ + wheel.suspensionDamper * compressionSpeed);

      Quaternion heading = bodyRot * Quaternion::AngleAxis(wheel.steerAngle, Vector3::up());
      Vector3 forward = Vector3::ProjectOnPlane(heading * Vector3::forward(), hit.normal).normalized();
      Vector3 side = Vector3::Cross(hit.normal, forward).normalized();
      btVector3 rel = ToBt(hit.point - bodyPos);
      Vector3 pointVelocity = FromBt(body.getVelocityInLocalPoint(rel));
      float vForward = Vector3::Dot(pointVelocity, forward);
      float vSide = Vector3::Dot(pointVelocity, side);
      float massShare = b->mass / static_cast<float>(std::max(1, wheelsOnBody));
      float grip = 1.2f * load;

      float drive = wheel.motorTorque / std::max(wheel.radius, 0.01f);
      float brakeForce = wheel.brakeTorque / std::max(wheel.radius, 0.01f);
      // Braking never reverses the wheel: at most the force that stops it this step.
      float stopForce = std::fabs(vForward) * massShare / dt;
      float brake = -Mathf::Sign(vForward) * std::min(brakeForce, stopForce);
      float rolling = -vForward * 0.02f * massShare;
      float longitudinal = std::clamp(drive + brake + rolling, -grip, grip);
      float lateral =
          std::clamp(-vSide * massShare / dt * std::clamp(wheel.sidewaysStiffness, 0.0f, 1.0f) * 0.5f, -grip, grip);
      Vector3 total = up * load + forward * longitudinal + side * lateral;
      body.applyForce(ToBt(total), rel);
      body.activate(true);

      wheel.rpm_ = vForward / (2.0f * Mathf::kPI * std::max(wheel.radius, 0.01f)) * 60.0f;
      wheel.spinDegrees_ = std::fmod(wheel.spinDegrees_ + wheel.rpm_ * 6.0f * dt, 360.0f);
      wheel.hit_ = WheelHit{hit.point, hit.normal, load, vForward, vSide, hit.collider};
    }
  }
};

// ---------------------------------------------------------------------------------------------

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

Bounds PhysicsWorld::BoundsOf(const Collider& collider) const {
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

Vector3 PhysicsWorld::VelocityOf(const Rigidbody& body) const {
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
  BodyEntry* b = body.entry_;
  if (!b || !b->body || b->kinematic) return;
  if (angular) {
    b->body->setAngularVelocity(ToBt(v) * b->body->getAngularFactor());
  } else {
    b->body->setLinearVelocity(ToBt(v) * b->body->getLinearFactor());
  }
  if (v.sqrMagnitude() > 0.0f) b->body->activate(true);
}

bool PhysicsWorld::PoseOf(const Rigidbody& body, Vector3& position, Quaternion& rotation) const {
  const BodyEntry* b = body.entry_;
  if (!b || !b->body || !b->inWorld) return false;
  position = FromBt(b->body->getWorldTransform().getOrigin());
  rotation = FromBt(b->body->getWorldTransform().getRotation());
  return true;
}

void PhysicsWorld::SetSleeping(Rigidbody& body, bool sleep) {
  BodyEntry* b = body.entry_;
  if (sleep) {
    body.sleepRequested_ = true;
    return;
  }
  body.sleepRequested_ = false;
  if (b && b->body) b->body->activate(true);
}

bool PhysicsWorld::IsSleeping(const Rigidbody& body) const {
  const BodyEntry* b = body.entry_;
  if (!b || !b->body) return false;
  return b->body->getActivationState() == ISLAND_SLEEPING || body.sleepRequested_;
}

void PhysicsWorld::ApplyKinematicSwitch(Rigidbody& body) {
  BodyEntry* b = body.entry_;
  if (body.isKinematic) {
    body.velocity_ = body.angularVelocity_ = Vector3{};
    body.force_ = body.torque_ = body.impulse_ = body.angularImpulse_ = body.deltaAngularVelocity_ = Vector3{};
  }
  if (!b || !b->body) return;
  if (b->kinematic == body.isKinematic) return;
  if (body.isKinematic) {
    b->body->setLinearVelocity(btVector3(0, 0, 0));
    b->body->setAngularVelocity(btVector3(0, 0, 0));
  }
  impl_->RebuildBody(*b);
}

// ---------------------------------------------------------------------------------------------
// Queries

namespace {

// Collects ray hits, mapping compound children back to their colliders.
struct RayCollector final : btCollisionWorld::RayResultCallback {
  struct Hit {
    ColliderEntry* entry;
    float fraction;
    Vector3 normal;
  };
  int layerMask = -1;
  const BodyEntry* ignore = nullptr;
  bool hitTriggers = true;
  bool all = false;
  std::vector<Hit> hits;

  RayCollector() {
    m_collisionFilterGroup = static_cast<int>(~0u);
    m_collisionFilterMask = static_cast<int>(~0u);
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o->getUserIndex() == kBodyTag) return static_cast<const BodyEntry*>(o->getUserPointer()) != ignore;
    if (o->getUserIndex() != kColliderTag) return false;
    auto* e = static_cast<const ColliderEntry*>(o->getUserPointer());
    return (!ignore || e->body != ignore) && (hitTriggers || !e->trigger);
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    ColliderEntry* e = EntryOfObject(r.m_collisionObject, child);
    if (!e || !LayerSelected(*e->collider, layerMask) || (!hitTriggers && e->trigger)) return m_closestHitFraction;
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    Hit hit{e, static_cast<float>(r.m_hitFraction), FromBt(n).normalized()};
    m_collisionObject = r.m_collisionObject;
    if (all) {
      hits.push_back(hit);
      return m_closestHitFraction;
    }
    if (hits.empty() || hit.fraction < hits.front().fraction) hits.assign(1, hit);
    m_closestHitFraction = r.m_hitFraction;
    return r.m_hitFraction;
  }
};

RaycastHit MakeHit(const ColliderEntry& e, Vector3 origin, Vector3 dir, float length, float fraction, Vector3 normal) {
  RaycastHit hit;
  hit.distance = fraction * length;
  hit.point = origin + dir * hit.distance;
  hit.normal = normal;
  hit.collider = e.collider;
  hit.rigidbody = e.body ? e.body->rb : nullptr;
  hit.transform = &e.collider->transform();
  return hit;
}

}  // namespace

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, RaycastHit& hit,
                           const Rigidbody* ignore, bool hitTriggers) {
  Vector3 dir = direction.normalized();
  if (dir.sqrMagnitude() == 0.0f || !(maxDistance > 0.0f)) return false;
  impl_->Flush();
  float length = std::min(maxDistance, kMaxRayLength);
  RayCollector cb;
  cb.layerMask = layerMask;
  cb.ignore = ignore ? ignore->entry_ : nullptr;
  cb.hitTriggers = hitTriggers && queriesHitTriggers;
  impl_->world.rayTest(ToBt(origin), ToBt(origin + dir * length), cb);
  if (cb.hits.empty()) return false;
  const auto& h = cb.hits.front();
  hit = MakeHit(*h.entry, origin, dir, length, h.fraction, h.normal);
  return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask) {
  std::vector<RaycastHit> out;
  Vector3 dir = direction.normalized();
  if (dir.sqrMagnitude() == 0.0f || !(maxDistance > 0.0f)) return out;
  impl_->Flush();
  float length = std::min(maxDistance, kMaxRayLength);
  RayCollector cb;
  cb.layerMask = layerMask;
  cb.all = true;
  cb.hitTriggers = queriesHitTriggers;
  impl_->world.rayTest(ToBt(origin), ToBt(origin + dir * length), cb);
  std::sort(cb.hits.begin(), cb.hits.end(), [](const auto& a, const auto& b) { return a.fraction < b.fraction; });
  for (const auto& h : cb.hits) out.push_back(MakeHit(*h.entry, origin, dir, length, h.fraction, h.normal));
  return out;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vector3 center, float radius, int layerMask) {
  std::vector<Collider*> out;
  if (!(radius >= 0.0f)) return out;
  impl_->Flush();
  btSphereShape sphere(std::max(radius, 1e-4f));
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));

  struct Collector final : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* probe = nullptr;
    bool hitTriggers = true;
    int layerMask = -1;
    std::vector<Collider*>* out = nullptr;
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                             const btCollisionObjectWrapper* w1, int, int i1) override {
      if (cp.getDistance() > 0.0f) return 0;
      bool firstIsProbe = w0->getCollisionObject() == probe;
      const btCollisionObject* other = firstIsProbe ? w1->getCollisionObject() : w0->getCollisionObject();
      ColliderEntry* e = EntryOfObject(other, firstIsProbe ? i1 : i0);
      if (!e || (!hitTriggers && e->trigger) || !LayerSelected(*e->collider, layerMask)) return 0;
      if (std::find(out->begin(), out->end(), e->collider) == out->end()) out->push_back(e->collider);
      return 0;
    }
  } cb;
  cb.m_collisionFilterGroup = static_cast<int>(~0u);
  cb.m_collisionFilterMask = static_cast<int>(~0u);
  cb.probe = &probe;
  cb.hitTriggers = queriesHitTriggers;
  cb.layerMask = layerMask;
  cb.out = &out;
  impl_->world.contactTest(&probe, cb);
  return out;
}

}  // namespace tw
