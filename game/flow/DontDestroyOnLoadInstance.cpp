#include "game/flow/DontDestroyOnLoadInstance.h"

namespace tw {

TW_REGISTER_COMPONENT(DontDestroyOnLoadInstance);

void DontDestroyOnLoadInstance::Awake() {
  // Survival is for root objects only.
  transform().SetParent(nullptr, true);
  engine().DontDestroyOnLoad(&gameObject());
}

}  // namespace tw
