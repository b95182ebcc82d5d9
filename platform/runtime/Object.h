#pragma once
// Base of every engine object (game objects and components) and the handles that refer to them.
// A handle knows when its target was destroyed: it then reads as none, and dereferencing it raises
// a MissingReferenceError that the handler guard logs, ending that handler only.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace tw {

class Object;

// Raised when a destroyed or unset reference is dereferenced; caught by the handler guard.
class MissingReferenceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The slot map of live objects. Main thread only.
class ObjectRegistry {
 public:
  struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
  };

  static ObjectRegistry& Get();

  // Returns {slot, generation} for a newly live object.
  void Add(Object* object);
  void Remove(Object* object);
  Object* Lookup(uint32_t slot, uint32_t generation) const {
    if (slot >= slots_.size()) return nullptr;
    const Slot& s = slots_[slot];
    return s.generation == generation ? s.object : nullptr;
  }
  // Lookup by the instance id that the automation protocol and messages use.
  Object* FindByInstanceId(int64_t id) const;
  size_t LiveCount() const { return slots_.size() - free_.size(); }

 private:
  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
};

class Object {
 public:
  Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  // Unique for the whole run and never reused; what the automation protocol calls an id.
  int64_t GetInstanceID() const { return (static_cast<int64_t>(generation_) << 32) | slot_; }
  // False once the object has been destroyed (its handles read as none from then on).
  bool IsAlive() const { return alive_; }

 protected:
  // Ends the object's life as far as handles are concerned; memory is released later by its owner.
  void MarkDead();

 private:
  template <class T>
  friend class Ref;
  friend class ObjectRegistry;
  uint32_t slot_ = 0;
  uint32_t generation_ = 0;
  bool alive_ = true;
};

// A handle to an object or component of type T that reads as none once the target is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) {  // NOLINT: implicit like a pointer
    if (target && target->IsAlive()) {
      const Object* o = target;
      slot_ = o->slot_;
      generation_ = o->generation_;
    }
  }
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

  // The target, or nullptr when none or destroyed.
  T* Get() const {
    if (generation_ == 0) return nullptr;
    return static_cast<T*>(ObjectRegistry::Get().Lookup(slot_, generation_));
  }
  explicit operator bool() const { return Get() != nullptr; }
  T* operator->() const { return Checked(); }
  T& operator*() const { return *Checked(); }
  bool operator==(const Ref& other) const { return Get() == other.Get(); }
  bool operator==(std::nullptr_t) const { return Get() == nullptr; }
  bool operator==(const T* other) const { return Get() == other; }
  void Reset() { slot_ = generation_ = 0; }
  // Never set to a target (a destroyed target still counts as set).
  bool Unset() const { return generation_ == 0; }

  // The same target viewed as another type, or none when it is not one.
  template <class U>
  Ref<U> As() const {
    return Ref<U>(dynamic_cast<U*>(Get()));
  }

 private:
  T* Checked() const {
    T* p = Get();
    if (!p) throw MissingReferenceError("the referenced object is none or has been destroyed");
    return p;
  }
  uint32_t slot_ = 0;
  uint32_t generation_ = 0;
};

// True when `ref` is none or destroyed: the test the game's code makes everywhere.
template <class T>
bool IsNone(const Ref<T>& ref) {
  return !ref;
}

}  // namespace tw
