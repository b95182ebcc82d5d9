#pragma once
// The rewarded-video store: offers that pay after a number of watched videos. This part keeps the
// per-offer video counters and hands itself to the data holder that routes finished videos here.
// Main thread only.

#include <cstdint>

#include "util/Singleton.h"

namespace tw {

class WatchVideoStore : public Singleton<WatchVideoStore> {
 public:
  // The data holder a starting store registers with (Data_Container implements it); declared here
  // so the ads code needs nothing from the game code.
  class Registry {
   public:
    virtual ~Registry() = default;
    // The holder's slot for the store; a starting store fills it only while it reads as none.
    virtual Ref<WatchVideoStore>& RegisteredStore() = 0;
  };

  static void Reflect(TypeBuilder<WatchVideoStore>& t);

  void Start() override;

  // A rewarded video for offer `videoNo` finished: adds 1 to "GetWatchVideo" + videoNo.
  void WatchVideoSuccess(int32_t videoNo);
};

}  // namespace tw
