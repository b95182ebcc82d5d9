#pragma once
// Short on-screen messages. The desktop form logs "Toast: <message>"; a window may install a
// presenter that also draws it. One per engine; main thread only.

#include <functional>
#include <string>

#include "platform/log/Log.h"
#include "platform/runtime/Engine.h"

namespace tw {

class Toast final : public EngineService {
 public:
  explicit Toast(Engine&) {}
  void Show(const std::string& message) {
    Log::Info("Toast: " + message);
    if (presenter_) presenter_(message);
  }
  // Installed by the window to draw toasts; empty to only log.
  void SetPresenter(std::function<void(const std::string&)> presenter) { presenter_ = std::move(presenter); }

  static Toast& Of(Engine& engine) { return engine.GetService<Toast>(); }

 private:
  std::function<void(const std::string&)> presenter_;
};

}  // namespace tw
