#pragma once
// The HUD widget of the periodic ads: seconds left until the next one (" SEC") and a fill of the
// elapsed share, refreshed once per second of game time; hidden while periodic ads are off.
// Main thread only.

#include "platform/runtime/Engine.h"

namespace tw {

class Image;
class Text;

class NextAdTimerUIController : public Component {
 public:
  Ref<GameObject> adTimerPanel;  // the widget
  Ref<Image> fillerBar;          // filled image: the elapsed share of the interval
  Ref<Text> secondsValueText;    // seconds left, then " SEC"
  float waitTime = 0.0f;         // seconds of game time until the next refresh

  static void Reflect(TypeBuilder<NextAdTimerUIController>& t);
  void Update() override;

  // inGameAdsDelayTime - timeCounterToShowAd, truncated towards zero, plus 3; 0 without the services.
  int RemainingTimeToShowAd() const;
};

}  // namespace tw
