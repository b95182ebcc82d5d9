#include "platform/window/WindowDriver.h"

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/audio/AudioSystem.h"
#include "platform/device/DeviceState.h"
#include "platform/log/Log.h"
#include "platform/render/GlRenderer.h"
#include "platform/sdk/Toast.h"
#include "platform/ui/ScreenMetrics.h"
#include "platform/window/DebugOverlay.h"
#include "platform/window/SdlInput.h"
#include "platform/window/ToastOverlay.h"

namespace tw {

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Creates the GL context: desktop 3.3 core first, GLES 3.0 where only that exists.
SDL_GLContext CreateContext(SDL_Window* window) {
  SDL_GLContext ctx = SDL_GL_CreateContext(window);
  if (ctx) return ctx;
  Log::Warning(std::string("Window: no OpenGL 3.3 core context (") + SDL_GetError() + "), trying OpenGL ES 3.0");
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  return SDL_GL_CreateContext(window);
}

void UpdateScreen(Engine& engine, SDL_Window* window, float& pixelScale, int& w, int& h) {
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window, &ww, &wh);
  SDL_GL_GetDrawableSize(window, &w, &h);
  pixelScale = ww > 0 ? static_cast<float>(w) / ww : 1.0f;
  ScreenMetrics::Of(engine).SetSize(w, h);
  float dpi = 0;
  if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window), &dpi, nullptr, nullptr) == 0 && dpi > 0) {
    ScreenMetrics::Of(engine).SetDpi(dpi);
  }
}

}  // namespace

bool WindowAvailable() {
  const char* x = std::getenv("DISPLAY");
  const char* wl = std::getenv("WAYLAND_DISPLAY");
  if ((!x || !*x) && (!wl || !*wl)) return false;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return true;
}

int RunWindowed(Engine& engine, const WindowOptions& options) {
  auto started = Clock::now();
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // fingers are handled as such, not twice
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    Log::Error(std::string("Window: SDL video does not start: ") + SDL_GetError());
    return 1;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        options.width, options.height, flags);
  if (!window) {
    Log::Error(std::string("Window: cannot open: ") + SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return 1;
  }
  SDL_GLContext context = CreateContext(window);
  if (!context) {
    Log::Error(std::string("Window: no GL context: ") + SDL_GetError());
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return 1;
  }
  SDL_GL_SetSwapInterval(1);
  int result = 0;
  {
    GlRenderer renderer;
    if (!renderer.ok()) {
      result = 1;
    } else {
      Log::Info("Window: " + renderer.description());
      DeviceState& device = DeviceState::Of(engine);
      device.graphicsMemoryMB = renderer.ReportedMemoryMB();
      if (options.audio) AudioSystem::Of(engine).OpenDevice();
      ToastOverlay toasts;
      Toast::Of(engine).SetPresenter(
          [&toasts, &engine](const std::string& m) { toasts.Push(m, engine.time().realtimeSinceStartup); });
      SDL_StartTextInput();

      float pixelScale = 1.0f;
      int w = 0, h = 0;
      UpdateScreen(engine, window, pixelScale, w, h);
      UIDrawList overlayList, toastList;
      FrameStats stats;
      auto last = Clock::now();
      double frameMs = 0.0;
      bool first = true;
      while (!engine.quitRequested()) {
        auto frameStart = Clock::now();
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
          if (e.type == SDL_QUIT) engine.RequestQuit();
          if (e.type == SDL_WINDOWEVENT) {
            switch (e.window.event) {
              case SDL_WINDOWEVENT_FOCUS_GAINED:
                engine.SetApplicationFocused(true);
                break;
              case SDL_WINDOWEVENT_FOCUS_LOST:
                engine.SetApplicationFocused(false);
                break;
              case SDL_WINDOWEVENT_MINIMIZED:
                engine.SetApplicationPaused(true);
                break;
              case SDL_WINDOWEVENT_RESTORED:
                engine.SetApplicationPaused(false);
                break;
              case SDL_WINDOWEVENT_SIZE_CHANGED:
                UpdateScreen(engine, window, pixelScale, w, h);
                break;
              default:
                break;
            }
          }
          SdlInput::Handle(engine, &e, pixelScale, w, h);
        }
        if (device.resolutionRequested) {
          device.resolutionRequested = false;
          SDL_SetWindowFullscreen(window, device.requestedFullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
          if (!device.requestedFullScreen) SDL_SetWindowSize(window, device.requestedWidth, device.requestedHeight);
          UpdateScreen(engine, window, pixelScale, w, h);
        }
        auto now = Clock::now();
        engine.Frame(Seconds(now - last));
        last = now;
        DebugOverlay::Of(engine).Build(overlayList, w, h, stats, frameMs);
        toasts.Build(toastList, w, h, engine.time().realtimeSinceStartup);
        stats = renderer.Draw(engine, w, h, {&toastList, &overlayList});
        SDL_GL_SwapWindow(window);
        if (first) {
          first = false;
          Log::Info("Window: first frame after " +
                    std::to_string(static_cast<int>(Seconds(Clock::now() - started) * 1000)) + " ms");
        }
        // The frame cap: sleep off what is left of the frame's share of a second.
        int fps = device.targetFrameRate > 0 ? device.targetFrameRate : 60;
        auto budget = std::chrono::duration<double>(1.0 / fps);
        auto spent = Clock::now() - frameStart;
        if (spent < budget) std::this_thread::sleep_for(budget - spent);
        frameMs = Seconds(Clock::now() - frameStart) * 1000.0;
        if (options.maxSeconds > 0 && Seconds(Clock::now() - started) >= options.maxSeconds) break;
      }
      SDL_StopTextInput();
      Toast::Of(engine).SetPresenter(nullptr);
    }
  }
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  return result;
}

}  // namespace tw
