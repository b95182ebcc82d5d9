#pragma once
// Scene helpers for the physics tests: objects with bodies and colliders, and a recorder of
// contact hooks.

#include <string>
#include <vector>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/runtime/Engine.h"
#include "tests/support/RunFor.h"

namespace tw::test {

// Counts every contact hook it receives, and remembers the last collision.
class ContactRecorder : public Component {
 public:
  int enters = 0, stays = 0, exits = 0, collisions = 0;
  std::vector<std::string> enteredBy;
  Collision lastCollision;
  void OnTriggerEnter(Collider& other) override {
    ++enters;
    enteredBy.push_back(other.gameObject().name());
  }
  void OnTriggerStay(Collider&) override { ++stays; }
  void OnTriggerExit(Collider&) override { ++exits; }
  void OnCollisionEnter(const Collision& c) override {
    ++collisions;
    lastCollision = c;
    lastCollision.collider = nullptr;  // not kept past the hook
  }
};

enum class BodyKind { None, Kinematic, Dynamic };

inline GameObject* MakeBox(Engine& e, const std::string& name, Vector3 pos, Vector3 size, bool trigger,
                           BodyKind kind = BodyKind::None) {
  GameObject* g = e.CreateGameObject(name);
  g->transform().SetPosition(pos);
  if (kind != BodyKind::None) g->AddComponent<Rigidbody>()->isKinematic = kind == BodyKind::Kinematic;
  auto* box = g->AddComponent<BoxCollider>();
  box->size = size;
  box->isTrigger = trigger;
  g->AddComponent<ContactRecorder>();
  return g;
}

inline GameObject* MakeSphere(Engine& e, const std::string& name, Vector3 pos, float radius, bool trigger,
                              BodyKind kind) {
  GameObject* g = e.CreateGameObject(name);
  g->transform().SetPosition(pos);
  if (kind != BodyKind::None) g->AddComponent<Rigidbody>()->isKinematic = kind == BodyKind::Kinematic;
  auto* s = g->AddComponent<SphereCollider>();
  s->radius = radius;
  s->isTrigger = trigger;
  g->AddComponent<ContactRecorder>();
  return g;
}

inline ContactRecorder& Rec(GameObject* g) { return *g->GetComponent<ContactRecorder>(); }

// Runs `steps` frames of one fixed step each.
inline void Steps(Engine& e, int steps) { RunFrames(e, steps, 0.02); }

}  // namespace tw::test
