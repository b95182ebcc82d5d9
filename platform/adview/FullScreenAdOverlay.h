#pragma once
// One full-screen ad as the SDK draws it over everything: the creative on black, an "Ad" badge
// with the advertiser, a countdown, and a close button once the ad may be closed. A tap on the
// creative clicks the ad (the SDK hears it) and opens its http(s) link in the browser; a tap on
// the close button asks the SDK to close the ad, which leaves the screen at the SDK's next frame.
// Seconds are on the SDK's clock. Main thread only.

#include <functional>
#include <memory>
#include <string>

#include "platform/runtime/Engine.h"
#include "platform/runtime/Event.h"
#include "platform/sdk/ShownFullScreenAd.h"
#include "platform/ui/Rect.h"
#include "platform/ui/Texture2D.h"

namespace tw {

class Button;
class RectTransform;
class Text;

class FullScreenAdOverlay {
 public:
  // What the overlay asks of the SDK that shows the ad; each answers whether it was done.
  struct SdkActions {
    std::function<bool()> close;
    std::function<bool()> click;
  };

  // Builds the overlay's objects for `ad` at `sortingOrder`; the close button comes
  // `closeAfterSeconds` after the ad was shown.
  FullScreenAdOverlay(Engine& engine, const ShownFullScreenAd& ad, std::shared_ptr<Texture2D> creative,
                      SdkActions actions, int sortingOrder, double closeAfterSeconds);
  // Takes the overlay's objects away.
  ~FullScreenAdOverlay();
  FullScreenAdOverlay(const FullScreenAdOverlay&) = delete;
  FullScreenAdOverlay& operator=(const FullScreenAdOverlay&) = delete;

  // Follows the ad as the SDK now reports it, at `now` on the SDK's clock.
  void Update(const ShownFullScreenAd& ad, double now);

  const ShownFullScreenAd& ad() const { return ad_; }
  // When the close button comes (SDK clock).
  double closableAt() const { return closableAt_; }
  // The close button is on screen (the ad may be closed and no close was asked for yet).
  bool closeButtonShown() const;
  // The close button's object and its rect in screen pixels (also while it is not shown).
  GameObject* closeButton() const { return closeButton_.Get(); }
  Rect closeButtonRect() const;
  // Rect of the creative in screen pixels.
  Rect creativeRect() const;
  // A close was asked for and the SDK has not taken the ad away yet.
  bool closing() const { return closing_; }
  // What the countdown reads now ("Close in 2", "Reward in 3 s", "Reward earned", or empty).
  std::string countdownText() const;
  // The URL a click opened last, empty before one.
  const std::string& openedUrl() const { return openedUrl_; }

  // The overlay's canvas object.
  GameObject* root() const { return root_.Get(); }

 private:
  void OnClose();
  void OnCreative();
  // Fits the creative into the screen below the top strip, keeping its aspect.
  void LayOutCreative();

  Engine& engine_;
  ShownFullScreenAd ad_;
  SdkActions actions_;
  double closableAt_;
  bool closing_ = false;
  std::string openedUrl_;
  int pictureWidth_ = 0, pictureHeight_ = 0;
  Ref<GameObject> root_;
  Ref<GameObject> creative_;
  Ref<GameObject> closeButton_;
  Ref<Text> countdown_;
  ScopedConnection closeTapped_;
  ScopedConnection creativeTapped_;
};

}  // namespace tw
