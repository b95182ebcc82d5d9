#include "ads/WatchVideoStore.h"

#include "game/flow/Data_Container.h"
#include "util/PrefsKeys.h"

namespace tw {

TW_REGISTER_COMPONENT(WatchVideoStore);

void WatchVideoStore::Reflect(TypeBuilder<WatchVideoStore>& t) {
  Singleton::Reflect(t);
  t.Method("WatchVideoSuccess", &WatchVideoStore::WatchVideoSuccess);
}

void WatchVideoStore::Start() {
  // The first active holder is the instance in use.
  if (Data_Container* holder = engine().FindObjectOfType<Data_Container>()) holder->RegisterWatchVideoStore(*this);
}

void WatchVideoStore::WatchVideoSuccess(int32_t videoNo) {
  PreferenceStore& prefs = engine().prefs();
  const std::string key = PrefsKeys::Key(PrefsKeys::kGetWatchVideoPrefix, videoNo);
  // Stored counts are not validated; wrap like 32-bit int arithmetic rather than overflow.
  const uint32_t watched = static_cast<uint32_t>(prefs.GetInt(key, 0)) + 1u;
  prefs.SetInt(key, static_cast<int32_t>(watched));
}

}  // namespace tw
