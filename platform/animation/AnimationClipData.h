#pragma once
// One clip of the legacy Animation player: evenly spaced keys of a local position and/or local
// rotation (Euler degrees) played over `duration` seconds, with the calls it makes on the way.

#include <string>
#include <vector>

#include "platform/animation/AnimationEventData.h"
#include "platform/math/Vector3.h"
#include "platform/runtime/TypeRegistry.h"

namespace tw {

struct AnimationClipData {
  std::string name;
  std::string target;              // child path; empty animates the object itself
  float duration = 1.0f;           // seconds
  std::vector<Vector3> positions;  // local position keys; none leaves the position alone
  std::vector<Vector3> rotations;  // local Euler keys; none leaves the rotation alone
  bool loop = false;
  std::vector<AnimationEventData> events;  // calls made as playback passes their times

  static void Describe(RecordFields<AnimationClipData>& f) {
    f.Field("name", &AnimationClipData::name)
        .Field("target", &AnimationClipData::target)
        .Field("duration", &AnimationClipData::duration)
        .Field("positions", &AnimationClipData::positions)
        .Field("rotations", &AnimationClipData::rotations)
        .Field("loop", &AnimationClipData::loop)
        .Field("events", &AnimationClipData::events);
  }
};

}  // namespace tw
