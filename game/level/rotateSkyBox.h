#pragma once
// Kept for the scenes that carry it; the sky does not turn.

#include "platform/runtime/Engine.h"

namespace tw {

class rotateSkyBox : public Component {
 public:
  float rotateSpeed = 1.0f;  // unused

  static void Reflect(TypeBuilder<rotateSkyBox>& t) { t.Field("rotateSpeed", &rotateSkyBox::rotateSpeed); }
};

}  // namespace tw
