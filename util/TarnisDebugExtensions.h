#pragma once
// The one gate for the service layer's diagnostic logging: two scene switches decide whether
// unforced messages reach the engine's log; a caller can force a single message through.

#include <string>

#include "platform/log/Log.h"
#include "util/Singleton.h"

namespace tw {

class TarnisDebugExtensions : public Singleton<TarnisDebugExtensions> {
 public:
  // When true, unforced messages are suppressed in the running game.
  bool onlyDebugInEditorMode = true;
  // Master switch for unforced messages.
  bool debugEnabled = true;

  static void Reflect(TypeBuilder<TarnisDebugExtensions>& t);

  // Read from the single instance; without one, the defaults above (silent) apply.
  static bool OnlyDebugInEditorMode_Static();
  static bool DebugEnabled_Static();

  static void Log(const std::string& message, bool showForcefully);
  static void Log(const std::string& message, const GameObject* context, bool showForcefully);
  static void LogWarning(const std::string& message, bool showForcefully);
  static void LogWarning(const std::string& message, const GameObject* context, bool showForcefully);
  static void LogError(const std::string& message, bool showForcefully);
  static void LogError(const std::string& message, const GameObject* context, bool showForcefully);

  // A short on-screen message, not gated by the switches.
  static void ShowAndroidToastMessage(const std::string& message);

 private:
  static bool Passes(bool showForcefully);
  static void Write(LogLevel level, const std::string& message, const GameObject* context, bool showForcefully);
};

}  // namespace tw
