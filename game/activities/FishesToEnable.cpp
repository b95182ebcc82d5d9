/*
 * Shows a caught fish by its kind and reports whether that worked. Start registers the component
 * as the scene's instance, which lets callers reach it through Instance without a reference.
 */
#include "game/activities/FishesToEnable.h"

#include "platform/log/Log.h"
#include "platform/runtime/SceneInstance.h"

namespace tw {

TW_REGISTER_COMPONENT(FishesToEnable);

void FishesToEnable::Reflect(TypeBuilder<FishesToEnable>& t) {
  t.Field("fishes", &FishesToEnable::fishes).Method("EnableFishContainer", &FishesToEnable::EnableFishContainer);
}

FishesToEnable* FishesToEnable::Instance() { return SceneInstance<FishesToEnable>::Get(); }

void FishesToEnable::Start() {
  instance = Ref<FishesToEnable>(this);
  SceneInstance<FishesToEnable>::Remember(this);
}

bool FishesToEnable::EnableFishContainer(int index) {
  // The negative test must precede the cast, which would turn -1 into a huge index. With 3 models,
  // 0 to 2 pass.
  if (index < 0 || static_cast<size_t>(index) >= fishes.size()) {
    Log::Error("FishesToEnable on '" + gameObject().name() + "': no fish model " + std::to_string(index) + " (" +
               std::to_string(fishes.size()) + " kinds)");
    return false;
  }
  // An index in range may still hold an empty reference, so it is tested before use.
  if (!fishes[index]) {
    Log::Error("FishesToEnable on '" + gameObject().name() + "': fish model " + std::to_string(index) + " is missing");
    return false;
  }
  fishes[index]->SetActive(true);
  return true;
}

}  // namespace tw
