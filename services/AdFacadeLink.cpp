/*
 * Finds the loaded facade and answers the network question through the current engine; without an
 * engine the answers are null and false.
 */
#include "services/AdFacadeLink.h"

#include "platform/net/WebService.h"
#include "platform/runtime/Engine.h"

namespace tw {

AdFacadeLink* AdFacadeLink::Find() {
  return Engine::HasCurrent() ? Engine::Current().FindObjectOfType<AdFacadeLink>() : nullptr;
}

bool AdFacadeLink::IsInternetAvailable() {
  if (!Engine::HasCurrent()) return false;
  return Engine::Current().GetService<WebService>().IsReachable();
}

}  // namespace tw
