#pragma once
// Private to platform/physics: the entries the world builds for colliders and bodies, and the
// Bullet world behind PhysicsWorld. Bullet is included here and in this folder's .cpp files only.
// The implementation is split by concept:
//   PhysicsWorld.cpp     the world, registration, flushing and the fixed step's phases
//   PhysicsShapes.cpp    Bullet shapes and collision objects built from colliders
//   PhysicsBodies.cpp    Bullet rigid bodies built from Rigidbody components, synced each step
//   PhysicsContacts.cpp  trigger and collision pairs and the hooks they raise
//   PhysicsWheels.cpp    ray-cast wheels
//   PhysicsQueries.cpp   raycasts and overlaps
// Main thread only.

#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/physics/ColliderShape.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidbodyConstraints.h"
#include "platform/runtime/Engine.h"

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

// What a Bullet object's user index says its user pointer is.
inline constexpr int kColliderTag = 1;
inline constexpr int kBodyTag = 2;

// Broad-phase groups: static colliders never meet each other and kinematic solids never meet
// each other, so those pairs are not even tested.
inline constexpr int kGroupStatic = 1;
inline constexpr int kGroupKinematic = 2;
inline constexpr int kGroupDynamic = 4;
inline constexpr int kGroupKinematicTrigger = 8;
inline constexpr int kMaskStatic = kGroupKinematic | kGroupDynamic | kGroupKinematicTrigger;
inline constexpr int kMaskKinematic = kGroupStatic | kGroupDynamic | kGroupKinematicTrigger;
inline constexpr int kMaskAll = kGroupStatic | kGroupKinematic | kGroupDynamic | kGroupKinematicTrigger;

inline btVector3 ToBt(Vector3 v) { return btVector3(v.x, v.y, v.z); }
inline Vector3 FromBt(const btVector3& v) {
  return Vector3{static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z())};
}
inline btQuaternion ToBt(Quaternion q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quaternion FromBt(const btQuaternion& q) {
  return Quaternion{static_cast<float>(q.x()), static_cast<float>(q.y()), static_cast<float>(q.z()),
                    static_cast<float>(q.w())};
}

inline bool SameMatrix(const Matrix4x4& a, const Matrix4x4& b) { return std::memcmp(a.m, b.m, sizeof(a.m)) == 0; }

inline Vector3 AbsScale(Vector3 s) { return Vector3{std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}; }

// The broad-phase group of a built collider.
inline int GroupOf(const ColliderEntry& e) {
  if (!e.body) return kGroupStatic;
  if (!e.body->kinematic) return kGroupDynamic;
  return e.trigger ? kGroupKinematicTrigger : kGroupKinematic;
}
// The groups a group meets.
inline int MaskOf(int group) {
  if (group == kGroupStatic) return kMaskStatic;
  if (group == kGroupKinematic) return kMaskKinematic;
  return kMaskAll;
}

// The collider behind a Bullet object; compound children are found by their child index.
inline ColliderEntry* EntryOfObject(const btCollisionObject* o, int childIndex) {
  if (o->getUserIndex() == kColliderTag) return static_cast<ColliderEntry*>(o->getUserPointer());
  if (o->getUserIndex() != kBodyTag) return nullptr;
  auto* b = static_cast<BodyEntry*>(o->getUserPointer());
  if (b->solids.empty()) return nullptr;
  if (childIndex >= 0 && childIndex < static_cast<int>(b->solids.size())) return b->solids[childIndex];
  return b->solids.front();
}

}  // namespace physics_detail

// The Bullet world and everything built in it. Its members are defined in the file of their
// concept (see the top of this header).
struct PhysicsWorld::Impl {
  using BodyEntry = physics_detail::BodyEntry;
  using ColliderEntry = physics_detail::ColliderEntry;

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
      if (o->getUserIndex() == physics_detail::kBodyTag) return static_cast<const BodyEntry*>(o->getUserPointer());
      if (o->getUserIndex() == physics_detail::kColliderTag) {
        return static_cast<const ColliderEntry*>(o->getUserPointer())->body;
      }
      return nullptr;
    }
  };

  // Two colliders in touch, kept from step to step.
  struct Pair {
    ColliderEntry* a = nullptr;
    ColliderEntry* b = nullptr;
    bool trigger = false;
    uint32_t lastSeen = 0;
  };

  enum class EventKind { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter };
  // One contact point of a collision, in world space.
  struct Contact {
    Vector3 point;
    Vector3 normalOnB;  // from b towards a
    float distance;
  };
  // A hook to raise on both colliders of a pair after the step.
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

  Impl();
  ~Impl();

  // --- the world and the step (PhysicsWorld.cpp) ---

  // Builds pending colliders and dirty bodies.
  void Flush();
  // Brings the Bullet world up to the components before the simulation step of `dt` seconds.
  void SyncBeforeStep(float dt);

  // --- shapes (PhysicsShapes.cpp) ---

  // The nearest built Rigidbody on the collider's object or above it.
  static Rigidbody* FindBody(const Collider& c);
  // Takes a built collider out of the world and its body.
  void Detach(ColliderEntry& e);
  // Builds a collider from scratchShape, as a part of `body` or standing alone.
  void Build(ColliderEntry& e, BodyEntry* body);
  // Re-reads a collider's owner, shape and trigger switch; rebuilds what changed.
  void Resolve(ColliderEntry& e);
  // The shape of a body from its solid parts: one shape, a compound, or the empty shape.
  btCollisionShape* BuildBodyShape(BodyEntry& b, const btTransform& bodyPose);
  // Queues the colliders whose shape or trigger switch was edited.
  void QueueEditedColliders();
  // Moves the colliders whose transform changed; a new scale rebuilds them.
  void SyncMovedColliders();

  // --- bodies (PhysicsBodies.cpp) ---

  void RemoveBodyFromWorld(BodyEntry& b);
  // Rebuilds a body's shape, mass and filter and puts it back in the world.
  void RebuildBody(BodyEntry& b);
  void ApplyGravity(BodyEntry& b);
  void ApplyConstraints(BodyEntry& b);
  // Takes edited mass, kinematic, gravity and constraint fields: some now, some by rebuilding.
  void ApplyBodySettings();
  // Moves bodies to their transforms and applies drag, forces and sleep requests.
  void SyncBodies(float dt);
  // Writes the simulated velocities and poses back to the components.
  void WriteBack();

  // --- contacts (PhysicsContacts.cpp) ---

  // Forgets a collider's pairs without raising exits.
  void ErasePairsOf(const ColliderEntry* e);
  // Turns this step's manifolds into enter, stay and exit events.
  void GatherContacts();
  // Raises the gathered events' hooks.
  void Dispatch(Engine& engine);

  // --- wheels (PhysicsWheels.cpp) ---

  void StepWheels(float dt, PhysicsWorld& self);

 private:
  // PhysicsBodies.cpp
  void SetUpRigidBody(BodyEntry& b, btCollisionShape* shape, const btTransform& bodyPose);
  void AddBodyToWorld(BodyEntry& b);
  void FollowTransform(BodyEntry& b);
  static void ApplyDragAndForces(BodyEntry& b, float dt);

  // PhysicsContacts.cpp
  void RecordContact(const btManifoldPoint& pt, ColliderEntry* a, ColliderEntry* b);
  void EndLostPairs();
  void Deliver(Engine& engine, const Event& ev, Collider& self, Collider& other, bool selfIsA);

  // PhysicsWheels.cpp
  void StepWheel(ColliderEntry& e, float dt, PhysicsWorld& self);
  static void SpinFreely(WheelCollider& wheel, float dt);
  static void PushOnGround(WheelCollider& wheel, BodyEntry& b, const RaycastHit& hit, int wheelsOnBody, float dt);
};

}  // namespace tw
