#include "platform/window/WindowDriver.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <future>
#include <thread>
#include <utility>

#include "platform/audio/AudioSystem.h"
#include "platform/device/DeviceState.h"
#include "platform/device/SystemInfo.h"
#include "platform/log/Log.h"
#include "platform/render/GlRenderer.h"
#include "platform/sdk/Toast.h"
#include "platform/ui/Font.h"
#include "platform/ui/ScreenMetrics.h"
#include "platform/window/DebugOverlay.h"
#include "platform/window/SdlInput.h"
#include "platform/window/ToastOverlay.h"

namespace tw {

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kVsyncSetting = "window.vsync";  // false: swaps do not wait for the display

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// The open window: SDL's handles and the drawable size frames are drawn at. Main thread only.
struct Window {
  SDL_Window* handle = nullptr;
  SDL_GLContext context = nullptr;
  float pixelScale = 1.0f;  // drawable pixels per window coordinate (HiDPI)
  int width = 0;            // drawable pixels
  int height = 0;
  bool vsync = false;      // frames keep to the display's rate
  bool swapWaits = false;  // the driver's swap itself waits for the display (else the frame cap sleeps)
  int refreshRate = 60;    // the display's, in Hz
};

// What the shell draws over the game's own UI: toasts, then the F1 overlay.
struct Overlays {
  ToastOverlay toasts;
  UIDrawList toastList, debugList;
};

// ---- Opening and closing ----

// SDL's video and events with the hints the window wants; false when they do not start.
bool InitVideo() {
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // fingers are handled as such, not twice
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  return SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
}

// Whether WindowAvailable left SDL's video started for the next window (its start costs tens of
// milliseconds, and the first frame waits for it).
bool videoKept = false;

// Starts SDL's video and events (or takes over what WindowAvailable started); false (logged) when
// they do not start. Balanced by CloseWindow.
bool StartVideo() {
  if (std::exchange(videoKept, false)) return true;
  if (!InitVideo()) {
    Log::Error(std::string("Window: SDL video does not start: ") + SDL_GetError());
    return false;
  }
  return true;
}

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

// Opens the window with its GL context current, vsync on unless told otherwise; false (logged)
// when either cannot be made.
bool OpenWindow(const WindowOptions& options, Window& window) {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                      options.gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, options.gles ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window.handle = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                   options.height, flags);
  if (!window.handle) {
    Log::Error(std::string("Window: cannot open: ") + SDL_GetError());
    return false;
  }
  window.context = options.gles ? SDL_GL_CreateContext(window.handle) : CreateContext(window.handle);
  if (!window.context) {
    Log::Error(std::string("Window: no GL context: ") + SDL_GetError());
    return false;
  }
  // Where the driver cannot wait for the display (Xvfb, some software GL), the frame cap keeps to
  // the display's rate by sleeping instead.
  window.vsync = options.vsync;
  window.swapWaits = options.vsync && SDL_GL_SetSwapInterval(1) == 0;
  if (!options.vsync) SDL_GL_SetSwapInterval(0);
  SDL_DisplayMode mode;
  if (SDL_GetWindowDisplayMode(window.handle, &mode) == 0 && mode.refresh_rate > 0)
    window.refreshRate = mode.refresh_rate;
  return true;
}

// Releases whatever OpenWindow made, and SDL's video with it.
void CloseWindow(Window& window) {
  if (window.context) SDL_GL_DeleteContext(window.context);
  if (window.handle) SDL_DestroyWindow(window.handle);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// ---- One frame's steps ----

// Reads the drawable size and display density into the window and the engine's screen.
void UpdateScreen(Engine& engine, Window& window) {
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window.handle, &ww, &wh);
  SDL_GL_GetDrawableSize(window.handle, &window.width, &window.height);
  window.pixelScale = ww > 0 ? static_cast<float>(window.width) / ww : 1.0f;
  ScreenMetrics& screen = ScreenMetrics::Of(engine);
  float dpi = 0;
  if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window.handle), &dpi, nullptr, nullptr) != 0 || dpi <= 0) {
    dpi = screen.dpi();
  }
  // One change of the screen: a recording tapes it as one line.
  screen.Set(window.width, window.height, dpi);
}

// Focus and minimising become application focus and pause; a resize updates the screen.
void HandleWindowEvent(Engine& engine, Window& window, const SDL_WindowEvent& e) {
  switch (e.event) {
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
      UpdateScreen(engine, window);
      break;
    default:
      break;
  }
}

// Everything SDL has queued: quitting, window changes, then input. Returns whether the player
// pressed a key, clicked or touched the screen.
bool PumpEvents(Engine& engine, Window& window) {
  SDL_Event e;
  bool touched = false;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT) engine.RequestQuit();
    if (e.type == SDL_WINDOWEVENT) HandleWindowEvent(engine, window, e.window);
    touched = touched || e.type == SDL_KEYDOWN || e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_FINGERDOWN;
    SdlInput::Handle(engine, &e, window.pixelScale, window.width, window.height);
  }
  return touched;
}

// A resolution the game asked for (Screen.SetResolution) during the frame. The window keeps the
// size the player gave it and the layout its size; the request sets how finely the world is drawn.
void ApplyResolutionRequest(Engine& engine, DeviceState& device, Window& window) {
  if (!device.resolutionRequested) return;
  device.resolutionRequested = false;
  const bool fullScreen = (SDL_GetWindowFlags(window.handle) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  if (fullScreen != device.requestedFullScreen) {
    SDL_SetWindowFullscreen(window.handle, device.requestedFullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  }
  UpdateScreen(engine, window);
  if (window.width > 0 && window.height > 0) {
    device.resolutionScale =
        std::clamp(std::min(static_cast<float>(device.requestedWidth) / static_cast<float>(window.width),
                            static_cast<float>(device.requestedHeight) / static_cast<float>(window.height)),
                   0.25f, 1.0f);
  }
  Log::Info("Window: resolution " + std::to_string(device.requestedWidth) + " x " +
            std::to_string(device.requestedHeight) + " asked; the world is drawn at " +
            std::to_string(static_cast<int>(std::lround(device.resolutionScale * 100.0f))) + " % of the window's " +
            std::to_string(window.width) + " x " + std::to_string(window.height));
}

// The world, the UI and the shell's overlays, then the swap; returns what the frame cost.
FrameStats DrawFrame(Engine& engine, const Window& window, GlRenderer& renderer, Overlays& overlays,
                     const FrameStats& lastStats, double lastFrameMs) {
  renderer.SetResolutionScale(DeviceState::Of(engine).resolutionScale);
  DebugOverlay::Of(engine).Build(overlays.debugList, window.width, window.height, lastStats, lastFrameMs);
  overlays.toasts.Build(overlays.toastList, window.width, window.height, engine.time().realtimeSinceStartup);
  FrameStats stats = renderer.Draw(engine, window.width, window.height, {&overlays.toastList, &overlays.debugList});
  SDL_GL_SwapWindow(window.handle);
  return stats;
}

// The frame cap: the target frame rate (the display's when unset), no faster than the display
// with vsync on; the rest of the frame's share of a second is slept off, never spun.
void SleepOffFrame(const DeviceState& device, const Window& window, Clock::time_point frameStart) {
  int fps = device.targetFrameRate > 0 ? device.targetFrameRate : window.refreshRate;
  if (window.vsync) fps = std::min(fps, window.refreshRate);
  auto budget = std::chrono::duration<double>(1.0 / std::max(1, fps));
  auto spent = Clock::now() - frameStart;
  if (spent < budget) std::this_thread::sleep_for(budget - spent);
}

// ---- The run ----

// Frames in real time until quit is requested or the time limit passes.
void RunFrames(Engine& engine, Window& window, GlRenderer& renderer, Overlays& overlays, const WindowOptions& options,
               Clock::time_point started) {
  DeviceState& device = DeviceState::Of(engine);
  UpdateScreen(engine, window);
  FrameStats stats;
  auto last = Clock::now();
  double frameMs = 0.0;
  bool first = true;
  bool timeUp = false;
  // One frame in real time; whether the player touched anything in it.
  auto frame = [&] {
    auto frameStart = Clock::now();
    const bool touched = PumpEvents(engine, window);
    auto now = Clock::now();
    engine.Frame(Seconds(now - last));
    last = now;
    ApplyResolutionRequest(engine, device, window);
    stats = DrawFrame(engine, window, renderer, overlays, stats, frameMs);
    if (first) {
      first = false;
      Log::Info("Window: first frame after " +
                std::to_string(static_cast<int>(Seconds(Clock::now() - started) * 1000)) + " ms");
      // The sound device opens once the first frame is on screen (probing it can take as long as
      // the frame); until then the voices advance silently.
      if (options.audio) AudioSystem::Of(engine).OpenDevice();
    }
    SleepOffFrame(device, window, frameStart);
    frameMs = Seconds(Clock::now() - frameStart) * 1000.0;
    if (options.maxSeconds > 0 && Seconds(Clock::now() - started) >= options.maxSeconds) timeUp = true;
    // Out of time, the autopilot is told so as if the player took over.
    return touched || timeUp;
  };
  if (options.autopilot) options.autopilot(frame);
  while (!engine.quitRequested() && !timeUp) frame();
}

// Plays in an open window: the renderer, sound, toasts and text entry around the frames.
// Returns 1 when the renderer cannot start on this context.
int PlayInWindow(Engine& engine, Window& window, const WindowOptions& options, Clock::time_point started,
                 std::future<void>& faces) {
  GlRenderer renderer;
  if (!renderer.ok()) return 1;
  Log::Info("Window: " + renderer.description() + "; vsync " +
            (window.vsync ? (window.swapWaits ? "on" : "on (paced by sleeping)") : "off") + ", display " +
            std::to_string(window.refreshRate) + " Hz");
  // The desktop's device profile: the driver's figure, else the machine's memory.
  const int reported = renderer.ReportedMemoryMB();
  const int memoryMB = reported > 0 ? reported : SystemInfo::systemMemorySize();
  {
    // Part of the device profile the game reads: a recording carries it to the replay.
    InputTape::Entry taped(engine.tape(), [memoryMB] { return "device graphicsMemoryMB " + std::to_string(memoryMB); });
    DeviceState::Of(engine).graphicsMemoryMB = memoryMB;
  }
  Overlays overlays;
  Toast::Of(engine).SetPresenter(
      [&overlays, &engine](const std::string& m) { overlays.toasts.Push(m, engine.time().realtimeSinceStartup); });
  SDL_StartTextInput();
  faces.wait();
  RunFrames(engine, window, renderer, overlays, options, started);
  SDL_StopTextInput();
  Toast::Of(engine).SetPresenter(nullptr);
  return 0;
}

}  // namespace

bool WindowAvailable() {
  if (videoKept) return true;
  const char* x = std::getenv("DISPLAY");
  const char* wl = std::getenv("WAYLAND_DISPLAY");
  if ((!x || !*x) && (!wl || !*wl)) return false;
  // Started as a window needs it and kept for the window that usually follows.
  videoKept = InitVideo();
  return videoKept;
}

int RunWindowed(Engine& engine, const WindowOptions& options) {
  const auto started = Clock::now();
  // The faces every screen's text needs are read while the window and its GL context open
  // (nothing else touches them until the first frame, which waits for them).
  std::future<void> faces = std::async(std::launch::async, [] {
    Font::Get(false);
    Font::Get(true);
  });
  if (!StartVideo()) return 1;
  WindowOptions effective = options;
  effective.vsync = options.vsync && engine.settings().GetBool(kVsyncSetting, true);
  effective.gles = options.gles || engine.settings().GetBool("render.gles", false);
  Window window;
  const int result = OpenWindow(effective, window) ? PlayInWindow(engine, window, effective, started, faces) : 1;
  CloseWindow(window);
  return result;
}

}  // namespace tw
