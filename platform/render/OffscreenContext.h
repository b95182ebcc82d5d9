#pragma once
// A GL context without any window, for screenshots and tests: EGL on Mesa's surfaceless platform,
// desktop GL 3.3 core (else GLES 3.0), or GLES 3.0 only, the phones' API, when asked for. Current
// on the creating thread while it lives.

#include <memory>
#include <string>

namespace tw {

class Engine;

// Which GL API a context speaks.
enum class GlApi { Desktop, Es };

class OffscreenContext {
 public:
  // nullptr when no such context can be made; `why` says what failed. GlApi::Es makes an OpenGL
  // ES 3.0 context or none.
  static std::unique_ptr<OffscreenContext> Create(std::string* why = nullptr, GlApi api = GlApi::Desktop);
  // The API that the setting "render.gles" (true: the phones' OpenGL ES) selects for this engine.
  static GlApi ApiFor(Engine& engine);
  ~OffscreenContext();
  OffscreenContext(const OffscreenContext&) = delete;
  OffscreenContext& operator=(const OffscreenContext&) = delete;

 private:
  OffscreenContext() = default;
  void* display_ = nullptr;
  void* context_ = nullptr;
};

}  // namespace tw
