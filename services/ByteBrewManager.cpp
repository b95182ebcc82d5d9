/*
 * Passes calls on to the ByteBrew client that AnalyticsSdks holds for the engine, looking it up on
 * each call, so the component keeps no SDK state of its own.
 */
#include "services/ByteBrewManager.h"

#include "platform/sdk/analytics/AnalyticsSdks.h"

namespace tw {

TW_REGISTER_COMPONENT(ByteBrewManager);

void ByteBrewManager::Reflect(TypeBuilder<ByteBrewManager>& t) {
  Singleton<ByteBrewManager>::Reflect(t);
  // The cast picks the one-argument overload, since the bare address would be ambiguous; the
  // version with parameters is not registered.
  t.Method("SendCustomEvent",
           static_cast<void (ByteBrewManager::*)(const std::string&)>(&ByteBrewManager::SendCustomEvent));
}

void ByteBrewManager::Start() { AnalyticsSdks::Of(engine()).byteBrew().Initialize(); }

void ByteBrewManager::SendCustomEvent(const std::string& eventName,
                                      const std::map<std::string, std::string>& eventParameters) {
  AnalyticsSdks::Of(engine()).byteBrew().NewCustomEvent(eventName, eventParameters);
}

void ByteBrewManager::SendCustomEvent(const std::string& eventName) {
  AnalyticsSdks::Of(engine()).byteBrew().NewCustomEvent(eventName);
}

}  // namespace tw
