/*
 * Filters diagnostic messages through two scene switches and forwards those that pass to the
 * engine log. The six logging overloads differ only in level and context, and each funnels into
 * Write, which asks Passes before doing anything else. The switches are read through the single
 * instance for each unforced message, so a change applies from the next one. Toasts take a
 * separate path that never consults them.
 */
#include "util/TarnisDebugExtensions.h"

#include "platform/log/Log.h"
#include "platform/sdk/Toast.h"

namespace tw {

TW_REGISTER_COMPONENT(TarnisDebugExtensions);

void TarnisDebugExtensions::Reflect(TypeBuilder<TarnisDebugExtensions>& t) {
  Singleton::Reflect(t);
  t.Field("onlyDebugInEditorMode", &TarnisDebugExtensions::onlyDebugInEditorMode)
      .Field("debugEnabled", &TarnisDebugExtensions::debugEnabled);
}

bool TarnisDebugExtensions::OnlyDebugInEditorMode_Static() {
  const TarnisDebugExtensions* gate = Instance();
  return gate ? gate->onlyDebugInEditorMode : true;
}

bool TarnisDebugExtensions::DebugEnabled_Static() {
  const TarnisDebugExtensions* gate = Instance();
  return gate ? gate->debugEnabled : true;
}

// With no instance, or with both switches at their default of true, an unforced message fails: it
// needs debugEnabled true and onlyDebugInEditorMode false. A forced one returns before any
// instance lookup.
bool TarnisDebugExtensions::Passes(bool showForcefully) {
  if (showForcefully) return true;
  if (!DebugEnabled_Static()) return false;
  // The running game is never the editor, so this switch alone silences it.
  return !OnlyDebugInEditorMode_Static();
}

void TarnisDebugExtensions::Write(LogLevel level, const std::string& message, const GameObject* context,
                                  bool showForcefully) {
  if (!Passes(showForcefully)) return;
  // A null or destroyed context leaves the message without a path, but the pointer itself must
  // still be readable, because IsAlive is called through it.
  if (context && context->IsAlive()) {
    tw::Log::Write(level, message + " (context: " + context->Path() + ")");
  } else {
    tw::Log::Write(level, message);
  }
}

void TarnisDebugExtensions::Log(const std::string& message, bool showForcefully) {
  Write(LogLevel::Info, message, nullptr, showForcefully);
}
void TarnisDebugExtensions::Log(const std::string& message, const GameObject* context, bool showForcefully) {
  Write(LogLevel::Info, message, context, showForcefully);
}
void TarnisDebugExtensions::LogWarning(const std::string& message, bool showForcefully) {
  Write(LogLevel::Warning, message, nullptr, showForcefully);
}
void TarnisDebugExtensions::LogWarning(const std::string& message, const GameObject* context, bool showForcefully) {
  Write(LogLevel::Warning, message, context, showForcefully);
}
void TarnisDebugExtensions::LogError(const std::string& message, bool showForcefully) {
  Write(LogLevel::Error, message, nullptr, showForcefully);
}
void TarnisDebugExtensions::LogError(const std::string& message, const GameObject* context, bool showForcefully) {
  Write(LogLevel::Error, message, context, showForcefully);
}

void TarnisDebugExtensions::ShowAndroidToastMessage(const std::string& message) {
  try {
    // Without a running engine there is no activity to show it on: return silently.
    if (!Engine::HasCurrent()) return;
    Toast::Of(Engine::Current()).Show(message);
  } catch (const std::exception& e) {
    // Written straight to the log, so a toast failure is reported even while the switches silence
    // unforced messages.
    tw::Log::Error(std::string("Error in Toast : ") + e.what());
  }
}

}  // namespace tw
