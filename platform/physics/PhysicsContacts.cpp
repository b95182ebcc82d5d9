// Trigger and collision pairs: gathered from Bullet's manifolds after each step, kept from step
// to step to tell enters from stays and exits, and raised as hooks on both colliders' objects.

#include <algorithm>

#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/Rigidbody.h"

namespace tw {

using namespace physics_detail;

namespace {

bool IsDynamic(const ColliderEntry* e) { return e->body && !e->body->kinematic; }

uint64_t PairKey(const ColliderEntry* a, const ColliderEntry* b) {
  uint32_t lo = std::min(a->id, b->id), hi = std::max(a->id, b->id);
  return (static_cast<uint64_t>(lo) << 32) | hi;
}

}  // namespace

void PhysicsWorld::Impl::ErasePairsOf(const ColliderEntry* e) {
  std::erase_if(pairs, [e](const auto& kv) { return kv.second.a == e || kv.second.b == e; });
}

// ---------------------------------------------------------------------------------------------
// Gathering

void PhysicsWorld::Impl::GatherContacts() {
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
      RecordContact(pt, a, b);
    }
  }
  EndLostPairs();
}

// Marks the pair of one manifold point as seen this step: a new pair raises an enter, a known
// trigger pair a stay; a new collision collects its contact points.
void PhysicsWorld::Impl::RecordContact(const btManifoldPoint& pt, ColliderEntry* a, ColliderEntry* b) {
  bool trigger = a->trigger || b->trigger;
  // Triggers need true overlap; solids count from the first kept contact (within the
  // manifold's breaking distance), before the solver has slowed the approach.
  if (trigger && pt.getDistance() >= 0.0f) return;
  if (!trigger && !IsDynamic(a) && !IsDynamic(b)) return;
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
      events.push_back(
          Event{EventKind::TriggerStay, Ref<Collider>(pair.a->collider), Ref<Collider>(pair.b->collider), {}, {}, {}});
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

// Pairs not seen this step are forgotten; trigger pairs raise an exit.
void PhysicsWorld::Impl::EndLostPairs() {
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

// ---------------------------------------------------------------------------------------------
// Dispatching

void PhysicsWorld::Impl::Dispatch(Engine& engine) {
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

// Raises one event's hook on `self`'s object and on its body's object, as seen from `self`.
void PhysicsWorld::Impl::Deliver(Engine& engine, const Event& ev, Collider& self, Collider& other, bool selfIsA) {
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

}  // namespace tw
