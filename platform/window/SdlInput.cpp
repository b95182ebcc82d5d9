/*
 * Routes one SDL event at a time to the engine's key input, the UI's pointer and text entry, or
 * the debug overlay. A focused text field has first claim on key presses, and what it leaves goes
 * through the key map to the game. Pointer positions become drawable pixels before the UI sees
 * them. The result tells the caller whether the event was taken.
 */
#include "platform/window/SdlInput.h"

#include <SDL.h>

#include <optional>

#include "platform/ui/EventSystem.h"
#include "platform/window/DebugOverlay.h"

namespace tw {

namespace {

// Keycodes follow the keyboard layout, so W is wherever the layout puts that letter. The back key
// shares Escape's code and the keypad's Enter shares Return's. For a key outside the table, Handle
// reports the event as not consumed unless a text field took the press first.
std::optional<KeyCode> MapKey(SDL_Keycode k) {
  switch (k) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return KeyCode::Escape;
    case SDLK_SPACE:
      return KeyCode::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return KeyCode::Return;
    case SDLK_BACKSPACE:
      return KeyCode::Backspace;
    case SDLK_TAB:
      return KeyCode::Tab;
    case SDLK_UP:
      return KeyCode::Up;
    case SDLK_DOWN:
      return KeyCode::Down;
    case SDLK_LEFT:
      return KeyCode::Left;
    case SDLK_RIGHT:
      return KeyCode::Right;
    case SDLK_w:
      return KeyCode::W;
    case SDLK_a:
      return KeyCode::A;
    case SDLK_s:
      return KeyCode::S;
    case SDLK_d:
      return KeyCode::D;
    case SDLK_e:
      return KeyCode::E;
    case SDLK_f:
      return KeyCode::F;
    case SDLK_h:
      return KeyCode::H;
    case SDLK_p:
      return KeyCode::P;
    case SDLK_r:
      return KeyCode::R;
    case SDLK_F1:
      return KeyCode::F1;
    case SDLK_F2:
      return KeyCode::F2;
    default:
      return std::nullopt;
  }
}

}  // namespace

bool SdlInput::Handle(Engine& engine, const void* raw, float pixelScale, int drawableWidth, int drawableHeight) {
  const SDL_Event& e = *static_cast<const SDL_Event*>(raw);
  EventSystem& ui = EventSystem::Of(engine);
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      bool down = e.type == SDL_KEYDOWN;
      // While a text field is being edited, editing keys go to it and not to the game.
      if (down && ui.focusedField()) {
        switch (e.key.keysym.sym) {
          case SDLK_BACKSPACE:
            ui.Backspace();
            return true;
          case SDLK_RETURN:
          case SDLK_KP_ENTER:
            ui.Submit();
            return true;
          case SDLK_LEFT:
            ui.MoveCaret(-1);
            return true;
          case SDLK_RIGHT:
            ui.MoveCaret(1);
            return true;
          default:
            break;
        }
        // Escape alone goes on to the game; every other press ends here, F1 included. Releases
        // skip this block, so a key already held when the field took focus still gets its
        // ReleaseKey.
        if (e.key.keysym.sym != SDLK_ESCAPE) return true;
      }
      if (down && e.key.keysym.sym == SDLK_F1 && !e.key.repeat) DebugOverlay::Of(engine).Toggle();
      auto key = MapKey(e.key.keysym.sym);
      // Auto-repeat of a mapped key is consumed without a second PressKey. The field's editing
      // keys returned earlier, so a held Backspace keeps deleting.
      if (!key || e.key.repeat) return key.has_value();
      if (down) engine.input().PressKey(*key);
      else engine.input().ReleaseKey(*key);
      return true;
    }
    case SDL_TEXTINPUT:
      if (ui.focusedField()) ui.TextInput(e.text.text);
      return true;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.button != SDL_BUTTON_LEFT) return false;
      // With a pixelScale of 2, a click at window x 100 reaches the UI at 200.
      ui.PointerDown({e.button.x * pixelScale, e.button.y * pixelScale});
      return true;
    case SDL_MOUSEBUTTONUP:
      if (e.button.button != SDL_BUTTON_LEFT) return false;
      ui.PointerUp({e.button.x * pixelScale, e.button.y * pixelScale});
      return true;
    case SDL_MOUSEMOTION:
      ui.PointerMove({e.motion.x * pixelScale, e.motion.y * pixelScale});
      return true;
    // Fingers report 0..1 of the window; the first finger acts as the pointer.
    case SDL_FINGERDOWN:
      ui.PointerDown({e.tfinger.x * drawableWidth, e.tfinger.y * drawableHeight});
      return true;
    case SDL_FINGERMOTION:
      ui.PointerMove({e.tfinger.x * drawableWidth, e.tfinger.y * drawableHeight});
      return true;
    case SDL_FINGERUP:
      ui.PointerUp({e.tfinger.x * drawableWidth, e.tfinger.y * drawableHeight});
      return true;
    default:
      return false;
  }
}

}  // namespace tw
