/*
 * Reads the current engine's screen size at each conversion, so results follow a resize and a
 * running engine is needed. The getR functions undo the getM ones, up to float rounding.
 */
#include "game/flow/AppController_Quorin.h"

#include "platform/physics/Collider.h"
#include "platform/ui/ScreenMetrics.h"

namespace tw {

namespace {
float ScreenWidth() { return static_cast<float>(ScreenMetrics::Of(Engine::Current()).width()); }
float ScreenHeight() { return static_cast<float>(ScreenMetrics::Of(Engine::Current()).height()); }
}  // namespace

// On a screen 1920 pixels wide, 640 becomes 640 x 100 / 1280 / 100 x 1920 = 960.
float AppController_Quorin::getMWidth(float pWidth) { return pWidth * 100.0f / 1280.0f / 100.0f * ScreenWidth(); }
float AppController_Quorin::getMHeight(float pHeight) { return pHeight * 100.0f / 720.0f / 100.0f * ScreenHeight(); }
// Divides by the screen width, so that must not be 0; 960 on the same screen gives 640 again.
float AppController_Quorin::getRWidth(float pWidth) { return pWidth * 100.0f / ScreenWidth() / 100.0f * 1280.0f; }
float AppController_Quorin::getRHeight(float pHeight) { return pHeight * 100.0f / ScreenHeight() / 100.0f * 720.0f; }

// The flag is the state to set: true switches the objects on, despite the name.
void AppController_Quorin::ButtonsOff(const std::vector<Ref<GameObject>>& offButton, bool trueOrFalse) {
  for (const Ref<GameObject>& o : offButton) {
    if (GameObject* g = o.Get()) g->SetActive(trueOrFalse);
  }
}

void AppController_Quorin::CollidersOff(const std::vector<Ref<GameObject>>& offCollider, bool trueOrFalse) {
  // The desktop build has no separate 2D physics: the object's collider is the one switched.
  for (const Ref<GameObject>& o : offCollider) {
    GameObject* g = o.Get();
    // Objects that are gone or have no collider are skipped.
    if (Collider* c = g ? g->GetComponent<Collider>() : nullptr) c->SetEnabled(trueOrFalse);
  }
}

}  // namespace tw
