#pragma once
// The bounds a WebClient puts on every request. Defaults suit the game's downloads; tests shorten them.

#include <chrono>
#include <cstddef>

namespace tw {

struct WebClientLimits {
  std::chrono::milliseconds connectTimeout{10000};  // to establish the connection
  std::chrono::milliseconds requestTimeout{30000};  // for the whole request, redirects included
  long lowSpeedBytesPerSecond = 1;                  // a transfer slower than this ...
  std::chrono::seconds lowSpeedTime{15};            // ... for this long is aborted
  long maxRedirects = 5;                            // redirects followed before giving up
  size_t maxTextBytes = 2 * 1024 * 1024;            // body cap of text documents
  size_t maxImageBytes = 8 * 1024 * 1024;           // body cap of pictures (encoded size)
  int maxImageDimension = 4096;                     // decoded width or height cap, pixels
};

}  // namespace tw
