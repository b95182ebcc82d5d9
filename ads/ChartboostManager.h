#pragma once
// The promotional interstitial of one cross-promotion list: a full-screen panel of the maker's own
// advertising one other game with a large picture, a store button and a close button. At start it
// fetches which game to promote (the second one when the first is this very app) and downloads that
// game's picture; the panel is shown on request once the picture is there. Lives on the hub's
// surviving object. Main thread only.

#include <cstdint>
#include <string>

#include "platform/runtime/Engine.h"
#include "platform/ui/RawImage.h"

namespace tw {

class CustomCrossPromotionalReferenceContainer;

class ChartboostManager : public Component {
 public:
  // Scene references; not used by the manager's operations.
  int32_t customPrmotionalListNo = 0;
  Ref<CustomCrossPromotionalReferenceContainer> customCrossPromotionalReferenceContainer;
  // Address of the promotion document (relative to the setting "server.crossPromoBaseUrl" unless it names a scheme).
  std::string serverlink;
  // Addresses of the first and the second game's pictures (relative as above).
  std::string ChartboostImageLink;
  std::string ChartboostSecondImageLink;
  // Where the picture is shown.
  Ref<RawImage> ChartboostImage;
  // Store link of the promoted game; empty until the document has arrived.
  std::string GameURL;
  // The full-screen panel.
  Ref<GameObject> ChartboostBg;
  // The picture has arrived.
  bool isImageDownloaded = false;
  // The first game is promoted (false: the second).
  bool firstChartboostImageFlag = true;

  static void Reflect(TypeBuilder<ChartboostManager>& t);

  void Start() override;

  // Shows the panel when its picture has arrived; otherwise starts the picture's download.
  void showchartBoost();
  // Hides the panel, then opens the promoted game's store link (the maker's developer page, the
  // setting "app.developerPage", while no link has arrived).
  void GoToPlayStore();
  // Hides the panel.
  void CloseChartBoost();

  // Fetches the promotion document, then the picture.
  Routine ReadDataFromURL();
  // Fetches the promoted game's picture.
  Routine DownloadChartBoostImage();

  // Whether the panel is up.
  bool panelShown() const;

 private:
  std::string Who() const;

  bool downloading_ = false;  // a picture download is running
};

}  // namespace tw
