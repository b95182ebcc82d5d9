#pragma once
// A GL context without any window, for screenshots and tests: EGL on Mesa's surfaceless platform
// (desktop GL 3.3 core, else GLES 3.0). Current on the creating thread while it lives.

#include <memory>
#include <string>

namespace tw {

class OffscreenContext {
 public:
  // nullptr when no such context can be made; `why` says what failed.
  static std::unique_ptr<OffscreenContext> Create(std::string* why = nullptr);
  ~OffscreenContext();
  OffscreenContext(const OffscreenContext&) = delete;
  OffscreenContext& operator=(const OffscreenContext&) = delete;

 private:
  OffscreenContext() = default;
  void* display_ = nullptr;
  void* context_ = nullptr;
};

}  // namespace tw
