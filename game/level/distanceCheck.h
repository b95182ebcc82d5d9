#pragma once
// Shows the tool button near the episode-1 tool (object "1") when "CurrentEpisode" is 1; the
// game never writes that key, so it stays idle.

#include "platform/runtime/Engine.h"

namespace tw {

class distanceCheck : public Component {
 public:
  Ref<GameObject> toolbtn;  // tool button

  static void Reflect(TypeBuilder<distanceCheck>& t) { t.Field("toolbtn", &distanceCheck::toolbtn); }
  void Update() override;
};

}  // namespace tw
