#pragma once
// Put on any button that opens the rewarded-video store: a click opens the store, if one exists.
// Main thread only.

#include "platform/runtime/Engine.h"
#include "platform/runtime/Event.h"

namespace tw {

class Button;

class WatchVideoStoreButtonClick : public Component {
 public:
  Ref<Button> _button;  // the button listened to; the one on this object when not set

  static void Reflect(TypeBuilder<WatchVideoStoreButtonClick>& t);
  void Awake() override;

 private:
  ScopedConnection clicked_;
};

}  // namespace tw
