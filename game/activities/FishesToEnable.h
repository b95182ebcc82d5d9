#pragma once
// The fish models a catch can show, one per fish kind (index k = the kind), all inactive until
// caught. Main thread only.

#include <vector>

#include "platform/runtime/Engine.h"

namespace tw {

class FishesToEnable : public Component {
 public:
  std::vector<Ref<GameObject>> fishes;  // one fish model per kind
  Ref<FishesToEnable> instance;         // cached instance; itself once started

  static void Reflect(TypeBuilder<FishesToEnable>& t);

  // The cached instance of the running engine, else the first active one in the scene (stored).
  static FishesToEnable* Instance();

  void Start() override;
  // Switches fish model `index` on; false (with an error logged) when there is none.
  bool EnableFishContainer(int index);

 private:
};

}  // namespace tw
