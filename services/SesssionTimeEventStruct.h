#pragma once
// One session milestone: minutes of play in the current session.

#include <cstdint>

#include "platform/runtime/TypeRegistry.h"

namespace tw {

struct SesssionTimeEventStruct {
  int32_t timeToSendEvent = 0;  // minutes

  static void Describe(RecordFields<SesssionTimeEventStruct>& f) {
    f.Field("timeToSendEvent", &SesssionTimeEventStruct::timeToSendEvent);
  }
};

}  // namespace tw
