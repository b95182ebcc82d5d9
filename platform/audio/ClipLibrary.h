#pragma once
// The game's sounds, synthesised at start-up (no files): "click", "success", "fail", "blast",
// "rod_throw", "reel", "happy", "coin", "rain_loop", "engine_hum", "menu_music", "gameplay_music".
// Thread-safe after the first call.

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace tw {

class ClipLibrary {
 public:
  // The clip of that name, or nullptr for an unknown name.
  static std::shared_ptr<const AudioClip> Find(const std::string& name);
  static std::vector<std::string> Names();
};

}  // namespace tw
