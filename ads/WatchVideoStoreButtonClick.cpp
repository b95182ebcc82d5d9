/*
 * Wires a button to the rewarded-video store in Awake, falling back to the Button on its own
 * object.
 */
#include "ads/WatchVideoStoreButtonClick.h"

#include "ads/WatchVideoStore.h"
#include "platform/ui/Button.h"

namespace tw {

TW_REGISTER_COMPONENT(WatchVideoStoreButtonClick);

void WatchVideoStoreButtonClick::Reflect(TypeBuilder<WatchVideoStoreButtonClick>& t) {
  t.Field("_button", &WatchVideoStoreButtonClick::_button);
}

void WatchVideoStoreButtonClick::Awake() {
  if (!_button) _button = Ref<Button>(gameObject().GetComponent<Button>());
  Button* button = _button.Get();
  if (!button) return;
  // The store is looked up at each click, so it may be created after this runs.
  clicked_ = button->Connect([] {
    if (WatchVideoStore* store = WatchVideoStore::Instance()) store->OpenWatchVideoStore();
  });
}

}  // namespace tw
