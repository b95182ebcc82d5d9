#pragma once
// AdMob's app-state notifier: tells its listeners when the app comes to the foreground or goes to
// the background. Raised like the SDK's ad events (on the main thread once told to).

#include "platform/runtime/Event.h"

namespace tw {

enum class AdmobAppState { Foreground, Background };

class AdmobAppStateNotifier {
 public:
  Event<AdmobAppState> appStateChanged;
};

}  // namespace tw
