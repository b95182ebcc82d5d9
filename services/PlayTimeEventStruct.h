#pragma once
// One lifetime play-time milestone: minutes of play over all sessions.

#include <cstdint>

#include "platform/runtime/TypeRegistry.h"

namespace tw {

struct PlayTimeEventStruct {
  int32_t timeToSendEvent = 0;  // minutes

  static void Describe(RecordFields<PlayTimeEventStruct>& f) {
    f.Field("timeToSendEvent", &PlayTimeEventStruct::timeToSendEvent);
  }
};

}  // namespace tw
