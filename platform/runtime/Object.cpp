/*
 * Keeps the slot map that turns a slot and generation pair into a live object or null. An object
 * enters it in its constructor and leaves it in MarkDead or, if that never ran, in its destructor;
 * the slot freed last is reused first.
 */
#include "platform/runtime/Object.h"

namespace tw {

ObjectRegistry& ObjectRegistry::Get() {
  static ObjectRegistry registry;
  return registry;
}

void ObjectRegistry::Add(Object* object) {
  uint32_t slot;
  if (!free_.empty()) {
    slot = free_.back();
    free_.pop_back();
  } else {
    slot = static_cast<uint32_t>(slots_.size());
    slots_.push_back(Slot{});
  }
  slots_[slot].object = object;
  object->slot_ = slot;
  object->generation_ = slots_[slot].generation;
}

void ObjectRegistry::Remove(Object* object) {
  Slot& s = slots_[object->slot_];
  if (s.object != object) return;
  s.object = nullptr;
  // Generations only grow, so an old handle can never match a reused slot.
  ++s.generation;
  free_.push_back(object->slot_);
}

Object* ObjectRegistry::FindByInstanceId(int64_t id) const {
  if (id <= 0) return nullptr;
  // The generation sits above the slot: id 8589934597 is 2 * 2^32 + 5, so slot 5, generation 2.
  return Lookup(static_cast<uint32_t>(id & 0xffffffff), static_cast<uint32_t>(id >> 32));
}

Object::Object() { ObjectRegistry::Get().Add(this); }

Object::~Object() {
  if (alive_) ObjectRegistry::Get().Remove(this);
}

void Object::MarkDead() {
  if (!alive_) return;
  alive_ = false;
  ObjectRegistry::Get().Remove(this);
}

}  // namespace tw
