#pragma once
// One banner of a simulated SDK, as the UI that draws it reads it.

#include <array>
#include <string>

#include "platform/sdk/AdCreative.h"

namespace tw {

struct ShownBanner {
  std::string sdk;       // "AdMob" or "MAX"
  std::string adUnit;    // masked
  std::string position;  // the SDK's position name ("TopRight", "TopCenter"...)
  int widthDp = 0;       // size in density-independent pixels
  int heightDp = 0;
  float widthPixels = 0;  // size in pixels as the SDK measures it on its screen; 0 when it does not
  float heightPixels = 0;
  bool visible = false;                         // shown (once loaded) rather than hidden
  bool loaded = false;                          // a creative is in place
  AdCreative creative;                          // the creative in place, when loaded
  std::array<float, 4> background{0, 0, 0, 0};  // RGBA 0 ... 1 behind the creative
  int loads = 0;                                // creatives loaded so far, refreshes included
  bool autoRefresh = false;
};

}  // namespace tw
