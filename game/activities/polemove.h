#pragma once
// A harbour barrier: a collider tagged "Underside" entering the trigger lifts the pole
// (its legacy animation cross-fades to "PoleUp").

#include "platform/runtime/Engine.h"

namespace tw {

class polemove : public Component {
 public:
  Ref<GameObject> pole;  // object with an Animation that has the clip "PoleUp"

  static void Reflect(TypeBuilder<polemove>& t) { t.Field("pole", &polemove::pole); }
  void OnTriggerEnter(Collider& other) override;
};

}  // namespace tw
