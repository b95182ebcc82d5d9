#pragma once
// What the ad side asks of the scene loader, which sits above it (game/flow implements this): start
// loading once the first-launch question is settled, and cut the loading screen short when an
// app-open ad takes its place. A component, so scene data can point at one. Main thread only.

#include "platform/runtime/Component.h"

namespace tw {

class SceneLoading : public Component {
 public:
  // Loads the scene the loader was set up with.
  virtual void LoadScene() = 0;
  // The loading screen stays up for at least `seconds` from its start.
  virtual void SetMinimumWait(float seconds) = 0;
};

}  // namespace tw
