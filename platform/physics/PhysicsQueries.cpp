// Scene queries against the Bullet world: raycasts and sphere overlaps, mapping compound children
// back to their colliders and leaving out layers, triggers or one body as asked.

#include <algorithm>

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/Rigidbody.h"

namespace tw {

using namespace physics_detail;

namespace {

// Caps the segment handed to Bullet, so an infinite maxDistance still gives a finite end point;
// colliders farther away than this are not hit.
constexpr float kMaxRayLength = 1e6f;

// A layer outside 0 to 31 has no bit in the mask and passes, which also keeps the shift in range.
// Mask 5 (bits 0 and 2) lets layers 0 and 2 through and stops layer 1.
bool LayerSelected(const Collider& c, int layerMask) {
  int layer = c.gameObject().layer();
  return layer < 0 || layer > 31 || (layerMask & (1 << layer)) != 0;
}

// Collects ray hits, mapping compound children back to their colliders.
struct RayCollector final : btCollisionWorld::RayResultCallback {
  struct Hit {
    ColliderEntry* entry;
    // Position along the ray, 0 at its origin and 1 at its end.
    float fraction;
    Vector3 normal;
  };
  int layerMask = -1;
  const BodyEntry* ignore = nullptr;
  bool hitTriggers = true;
  // False keeps the nearest hit alone, true keeps every accepted one.
  bool all = false;
  std::vector<Hit> hits;

  RayCollector() {
    m_collisionFilterGroup = static_cast<int>(~0u);
    m_collisionFilterMask = static_cast<int>(~0u);
  }
  // Screens candidates before the exact shape test. The user index tells whether the user pointer
  // is a BodyEntry or a ColliderEntry, so it must be checked before the cast. A body's triggers
  // are separate objects, so they are matched to the ignored body through their entry.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o->getUserIndex() == kBodyTag) return static_cast<const BodyEntry*>(o->getUserPointer()) != ignore;
    if (o->getUserIndex() != kColliderTag) return false;
    auto* e = static_cast<const ColliderEntry*>(o->getUserPointer());
    return (!ignore || e->body != ignore) && (hitTriggers || !e->trigger);
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    // For a compound, Bullet passes the child's index in m_triangleIndex; -1 stands for no child
    // information.
    int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    ColliderEntry* e = EntryOfObject(r.m_collisionObject, child);
    // Returning the fraction unchanged keeps a rejected hit from shortening the ray and hiding
    // what lies behind it.
    if (!e || !LayerSelected(*e->collider, layerMask) || (!hitTriggers && e->trigger)) return m_closestHitFraction;
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    Hit hit{e, static_cast<float>(r.m_hitFraction), FromBt(n).normalized()};
    m_collisionObject = r.m_collisionObject;
    if (all) {
      hits.push_back(hit);
      // The fraction stays as it was, so the ray keeps its full length and farther colliders are
      // still reported.
      return m_closestHitFraction;
    }
    if (hits.empty() || hit.fraction < hits.front().fraction) hits.assign(1, hit);
    // Shortening the ray to this hit lets Bullet drop candidates beyond it.
    m_closestHitFraction = r.m_hitFraction;
    return r.m_hitFraction;
  }
};

RaycastHit MakeHit(const ColliderEntry& e, Vector3 origin, Vector3 dir, float length, float fraction, Vector3 normal) {
  RaycastHit hit;
  // The fraction is relative to the capped length, and dir must have unit length: fraction 0.25 of
  // a 20 long ray gives distance 5.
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
  // Written as a negated comparison so that a NaN distance is refused too. On a false return, hit
  // is left untouched.
  if (dir.sqrMagnitude() == 0.0f || !(maxDistance > 0.0f)) return false;
  impl_->Flush();
  float length = std::min(maxDistance, kMaxRayLength);
  RayCollector cb;
  cb.layerMask = layerMask;
  cb.ignore = ignore ? ignore->entry_ : nullptr;
  // The caller and the world's own switch must both allow triggers.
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
  // Bullet reports hits in no order of distance; sorting by fraction puts the nearest first.
  std::sort(cb.hits.begin(), cb.hits.end(), [](const auto& a, const auto& b) { return a.fraction < b.fraction; });
  for (const auto& h : cb.hits) out.push_back(MakeHit(*h.entry, origin, dir, length, h.fraction, h.normal));
  return out;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vector3 center, float radius, int layerMask) {
  std::vector<Collider*> out;
  // Refuses negative and NaN radii. Zero passes and is raised to a tiny sphere below, so it acts
  // as a point test.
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
      // Contact points can be reported for shapes that are close but still apart; a positive
      // distance is such a gap.
      if (cp.getDistance() > 0.0f) return 0;
      // The probe may arrive on either side, and the child index has to be taken from the same
      // side as the other object.
      bool firstIsProbe = w0->getCollisionObject() == probe;
      const btCollisionObject* other = firstIsProbe ? w1->getCollisionObject() : w0->getCollisionObject();
      ColliderEntry* e = EntryOfObject(other, firstIsProbe ? i1 : i0);
      if (!e || (!hitTriggers && e->trigger) || !LayerSelected(*e->collider, layerMask)) return 0;
      // One collider can give several contact points, so it is added the first time alone.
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
