/*
 * Requests the "Menu" scene on start; mainmenu makes the same request as a registered method.
 */
#include "game/flow/splash.h"

namespace tw {

TW_REGISTER_COMPONENT(splash);

void splash::Reflect(TypeBuilder<splash>& t) { t.Method("mainmenu", &splash::mainmenu); }

void splash::Start() { SceneManager::LoadScene("Menu"); }

void splash::mainmenu() { SceneManager::LoadScene("Menu"); }

}  // namespace tw
