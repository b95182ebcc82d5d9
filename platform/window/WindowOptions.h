#pragma once
// How the desktop window is opened.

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
};

}  // namespace tw
