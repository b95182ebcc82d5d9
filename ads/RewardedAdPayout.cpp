/*
 * Looks up the coin holder by type; without a current engine the answer is null.
 */
#include "ads/RewardedAdPayout.h"

#include "platform/runtime/Engine.h"

namespace tw {

RewardedAdPayout* RewardedAdPayout::Find() {
  return Engine::HasCurrent() ? Engine::Current().FindObjectOfType<RewardedAdPayout>() : nullptr;
}

}  // namespace tw
