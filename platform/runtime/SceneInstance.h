#pragma once
// "The instance of T in the loaded scenes", written once: the one remembered (through a handle,
// so a destroyed one reads as none), or else the first active T found by search, which is then
// remembered. Components that are their scene's single instance keep one of these per type.
// Main thread only.

#include "platform/runtime/Engine.h"

namespace tw {

template <class T>
class SceneInstance {
 public:
  // The remembered instance; when none or destroyed, the first active one in the loaded scenes.
  static T* Get() {
    if (!remembered_ && Engine::HasCurrent()) remembered_ = Ref<T>(Engine::Current().FindObjectOfType<T>());
    return remembered_.Get();
  }
  // The remembered instance only (no search); null when none or destroyed.
  static T* Remembered() { return remembered_.Get(); }
  static void Remember(T* instance) { remembered_ = Ref<T>(instance); }
  // Forgets `instance` when it is the one remembered.
  static void Forget(const T* instance) {
    if (remembered_.Get() == instance) remembered_.Reset();
  }
  static void ForgetAny() { remembered_.Reset(); }

 private:
  static inline Ref<T> remembered_;
};

}  // namespace tw
