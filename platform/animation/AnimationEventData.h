#pragma once
// A call a clip makes while it plays: when playback passes `time`, the method named `function`
// is called by message on the animated object (its components that have it), once per pass.

#include <string>

#include "platform/runtime/TypeRegistry.h"

namespace tw {

struct AnimationEventData {
  float time = 0.0f;     // seconds into the clip
  std::string function;  // method name, called without arguments

  static void Describe(RecordFields<AnimationEventData>& f) {
    f.Field("time", &AnimationEventData::time).Field("function", &AnimationEventData::function);
  }
};

}  // namespace tw
