/*
 * Resolves parts by walking the transform hierarchy: down from a machine for names and tags, up
 * from a part for its machine or its driven body. The downward searches fall back on an
 * engine-wide find, so null means that neither search matched. Nothing is cached, so each answer
 * follows the hierarchy as it stands at the call.
 */
#include "game/activities/MachineLookup.h"

#include "platform/animation/Animation.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorMotion.h"
#include "platform/animation/MinimapMarker.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"

namespace tw {

namespace {

// Depth-first over the active part of the hierarchy below `root` (itself first).
template <class Match>
GameObject* FindInside(GameObject& root, Match&& match) {
  // An inactive object makes everything below it inactive too, so the whole branch can be skipped.
  if (!root.activeInHierarchy()) return nullptr;
  if (match(root)) return &root;
  for (Transform* child : root.transform().children()) {
    if (GameObject* found = FindInside(child->gameObject(), match)) return found;
  }
  return nullptr;
}

template <class... T>
bool IsAnyOf(const Component* c) {
  // dynamic_cast also accepts derived types, so a subclass of a listed part counts as that part.
  return ((dynamic_cast<const T*>(c) != nullptr) || ...);
}

}  // namespace

GameObject& MachineLookup::MachineOf(GameObject& object) {
  GameObject* machine = &object;
  for (Transform* t = &object.transform(); t; t = t->parent()) {
    // There is no early exit, so the highest body wins: from a tool with a body under a tractor
    // with one, `machine` becomes the tool first and then the tractor.
    if (t->gameObject().GetComponent<Rigidbody>()) machine = &t->gameObject();
  }
  return *machine;
}

GameObject* MachineLookup::Named(GameObject& machine, std::string_view name) {
  if (GameObject* inside = FindInside(machine, [&](GameObject& g) { return g.name() == name; })) return inside;
  return machine.engine().Find(name);
}

GameObject* MachineLookup::Tagged(GameObject& machine, std::string_view tag) {
  if (GameObject* inside = FindInside(machine, [&](GameObject& g) { return g.CompareTag(tag); })) return inside;
  return machine.engine().FindWithTag(tag);
}

Rigidbody* MachineLookup::PlayerBody(GameObject& part) {
  for (Transform* t = &part.transform(); t; t = t->parent()) {
    GameObject& g = t->gameObject();
    if (!g.CompareTag("Player")) continue;
    // A "Player" object without a body does not end the climb; a tagged ancestor further up can
    // still supply it.
    if (Rigidbody* body = g.GetComponent<Rigidbody>()) return body;
  }
  return nullptr;
}

std::vector<Component*> MachineLookup::Scripts(GameObject& machine) {
  std::vector<Component*> scripts;
  // Looks at the machine's own object only; components on its children are not listed.
  for (const auto& c : machine.components()) {
    if (!c->IsAlive()) continue;
    if (IsAnyOf<Rigidbody, Collider, MeshRenderer, MeshFilter, Camera, Light, AudioSource, AudioListener, Animator,
                AnimatorMotion, Animation, ParticleSystem, MinimapMarker>(c.get())) {
      continue;
    }
    scripts.push_back(c.get());
  }
  return scripts;
}

}  // namespace tw
