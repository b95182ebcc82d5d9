#pragma once
// The crop remover: a collider tagged "cutter" entering the trigger has its object destroyed.

#include "platform/runtime/Engine.h"

namespace tw {

class collosion : public Component {
 public:
  void OnTriggerEnter(Collider& other) override;
};

}  // namespace tw
