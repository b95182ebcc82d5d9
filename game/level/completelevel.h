#pragma once
// The plain finish: every entry by a "Player" object reports a win to the HUD and hides the
// driving controls; it stays active, so each further entry reports again.

#include "platform/runtime/Engine.h"

namespace tw {

class Gameplayhud;

class completelevel : public Component {
 public:
  Ref<Gameplayhud> gp;  // the HUD, found on each entry

  static void Reflect(TypeBuilder<completelevel>& t) { t.Field("gp", &completelevel::gp); }
  void OnTriggerEnter(Collider& other) override;
};

}  // namespace tw
