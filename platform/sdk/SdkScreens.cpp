#include "platform/sdk/SdkScreens.h"

namespace tw {

namespace {
// A function-local static: registrations run during static initialisation, in any order.
SdkScreens::Starter& Registered() {
  static SdkScreens::Starter starter = nullptr;
  return starter;
}
}  // namespace

bool SdkScreens::Register(Starter starter) {
  Registered() = starter;
  return true;
}

void SdkScreens::Start(Engine& engine) {
  if (Starter starter = Registered()) starter(engine);
}

}  // namespace tw
