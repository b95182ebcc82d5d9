#pragma once
// The creatives the SDKs fetched, as textures the UI draws: one texture per decoded picture, made
// on first use and dropped once no screen has used it for a while. Main thread only.

#include <cstdint>
#include <map>
#include <memory>

#include "platform/net/ImageRgba.h"
#include "platform/ui/Texture2D.h"

namespace tw {

class CreativeTextures {
 public:
  // The texture of `picture` (nullptr for none or an empty picture).
  std::shared_ptr<Texture2D> Get(const std::shared_ptr<const ImageRgba>& picture);
  // Ends a frame: textures unused for `keepFrames` frames go.
  void EndFrame(int keepFrames = 120);
  size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    std::shared_ptr<const ImageRgba> picture;  // held, so that its address names it alone
    std::shared_ptr<Texture2D> texture;
    int64_t lastUsed = 0;
  };
  std::map<const ImageRgba*, Entry> entries_;
  int64_t frame_ = 0;
};

}  // namespace tw
