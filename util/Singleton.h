#pragma once
// The single-instance base of the game's services: `Instance()` finds the one in use, later
// duplicates lose their component at creation, and `dontDestroyOnLoad` keeps the instance's
// object alive across scene loads. Derived types call the base steps first from their own
// Awake / OnDestroy. Main thread only.

#include "platform/runtime/Engine.h"

namespace tw {

template <class T>
class Singleton : public Component {
 public:
  // Set in the scene: keep this object alive across scene loads.
  bool dontDestroyOnLoad = false;

  // The instance in use; when none or destroyed, the loaded scenes are searched for an active one.
  static T* Instance() {
    if (!instance_ && Engine::HasCurrent()) instance_ = Ref<T>(Engine::Current().FindObjectOfType<T>());
    return instance_.Get();
  }

  static void Reflect(TypeBuilder<T>& t) { t.Field("dontDestroyOnLoad", &Singleton<T>::dontDestroyOnLoad); }

  // Creation step.
  void Awake() override {
    T* self = static_cast<T*>(this);
    if (!instance_) {
      instance_ = Ref<T>(self);
    } else if (instance_.Get() != self) {
      // Only the component goes: its object and that object's other components stay.
      engine().Destroy(this);
    }
    if (dontDestroyOnLoad) {
      transform().SetParent(nullptr, true);
      engine().DontDestroyOnLoad(&gameObject());
    }
  }

  // Destruction step: any destroyed instance, also a duplicate, clears the stored one, which the
  // next Instance() call finds again by search.
  void OnDestroy() override {
    if (instance_) instance_.Reset();
  }

 private:
  static inline Ref<T> instance_;
};

}  // namespace tw
