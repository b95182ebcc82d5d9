/*
 * Caches textures by the address of their picture: Get makes or finds the entry and stamps it with
 * the current frame, and EndFrame advances the count and drops entries whose stamp is too old.
 */
#include "platform/adview/CreativeTextures.h"

namespace tw {

std::shared_ptr<Texture2D> CreativeTextures::Get(const std::shared_ptr<const ImageRgba>& picture) {
  // Pixels must fill width x height at 4 bytes each; anything else gets no texture and no entry.
  if (!picture || picture->width <= 0 || picture->height <= 0 ||
      picture->pixels.size() != static_cast<size_t>(picture->width) * picture->height * 4) {
    return nullptr;
  }
  Entry& entry = entries_[picture.get()];
  if (!entry.texture) {
    entry.picture = picture;
    entry.texture = std::make_shared<Texture2D>(*picture);
  }
  entry.lastUsed = frame_;
  return entry.texture;
}

void CreativeTextures::EndFrame(int keepFrames) {
  ++frame_;
  // With 120 frames to keep, an entry last used in frame 10 goes when the count reaches 131.
  std::erase_if(entries_, [&](const auto& item) { return frame_ - item.second.lastUsed > keepFrames; });
}

}  // namespace tw
