#pragma once
// The banners the SDKs have on screen, drawn above the game's canvases (the facade's black bars
// included) where and as large as the SDKs report them: AdMob's in the pixels it measured on its
// screen, MAX's from their size in dp at the screen's density. A MAX banner's background colour
// fills its row across the screen when it is centred, its own rect otherwise. Banners take the
// taps that land on them, as the phone's banner views do. Main thread only.

#include <string>
#include <vector>

#include "platform/runtime/Engine.h"
#include "platform/sdk/ShownBanner.h"
#include "platform/ui/Rect.h"

namespace tw {

class CreativeTextures;

class BannerLayer {
 public:
  // A banner as drawn.
  struct Placed {
    ShownBanner banner;
    Rect rect;        // the creative, screen pixels
    Rect background;  // what the background colour fills (empty when it is clear)
  };

  explicit BannerLayer(Engine& engine);
  ~BannerLayer();
  BannerLayer(const BannerLayer&) = delete;
  BannerLayer& operator=(const BannerLayer&) = delete;

  // Draws the visible, loaded ones of `banners`, `density` screen pixels per dp.
  void Update(const std::vector<ShownBanner>& banners, float density, CreativeTextures& textures);

  const std::vector<Placed>& placed() const { return placed_; }
  // Pixels from the screen's top edge down to the bottom of the lowest banner that touches it; 0 when none does.
  float topInset() const { return topInset_; }

  // Where a banner of `width` x `height` pixels at the SDK's `position` name ("TopRight",
  // "Top", "BottomCenter", "Centered"...) sits on a screen of `screenWidth` x `screenHeight` pixels.
  static Rect Place(const std::string& position, float width, float height, float screenWidth, float screenHeight);

 private:
  // One banner's objects: its background and its creative.
  struct Slot {
    Ref<GameObject> background;
    Ref<GameObject> creative;
  };
  Slot& SlotAt(size_t index);

  Engine& engine_;
  Ref<GameObject> root_;
  std::vector<Slot> slots_;
  std::vector<Placed> placed_;
  float topInset_ = 0.0f;
};

}  // namespace tw
