#pragma once
// How the desktop window is opened.

#include <functional>
#include <string>

namespace tw {

struct WindowOptions {
  int width = 1280;  // window pixels (phone landscape reference)
  int height = 720;
  std::string title = "Tidewater";
  bool fullScreen = false;
  bool audio = true;        // open the sound device
  bool gles = false;        // an OpenGL ES 3.0 context, the phones' API (the setting "render.gles")
  bool vsync = true;        // frames keep to the display's rate (the setting "window.vsync" false turns it off)
  double maxSeconds = 0.0;  // stop after this much real time; 0 runs until quit
  // Drives the first frames itself when set (the autopilot in the window): called once the window
  // is up with `frame`, which runs one frame in real time and returns whether the player pressed
  // a key, clicked or touched the screen in it (or the time is up). When it returns, the window
  // plays on as usual.
  std::function<void(const std::function<bool()>& frame)> autopilot;
};

}  // namespace tw
