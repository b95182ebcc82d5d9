#pragma once
// The single-instance base of the game's services: `Instance()` finds the one in use, later
// duplicates lose their component at creation, and `dontDestroyOnLoad` keeps the instance's
// object alive across scene loads. Derived types call the base steps first from their own
// Awake / OnDestroy. Main thread only.

#include "platform/runtime/Engine.h"
#include "platform/runtime/SceneInstance.h"

namespace tw {

template <class T>
class Singleton : public Component {
 public:
  // Set in the scene: keep this object alive across scene loads.
  bool dontDestroyOnLoad = false;

  // The instance in use; when none or destroyed, the loaded scenes are searched for an active one.
  static T* Instance() { return SceneInstance<T>::Get(); }

  static void Reflect(TypeBuilder<T>& t) { t.Field("dontDestroyOnLoad", &Singleton<T>::dontDestroyOnLoad); }

  // Creation step.
  void Awake() override {
    T* self = static_cast<T*>(this);
    T* remembered = SceneInstance<T>::Remembered();
    if (!remembered) {
      SceneInstance<T>::Remember(self);
    } else if (remembered != self) {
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
  void OnDestroy() override { SceneInstance<T>::ForgetAny(); }
};

}  // namespace tw
