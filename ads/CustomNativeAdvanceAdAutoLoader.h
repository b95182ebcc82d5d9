#pragma once
// The full cross-promotion panel: the promoted games of one list with picture, name, description
// and star rating, each opening its store link. Each time it is enabled it copies its feed and,
// once a second, copies again until the first four pictures have arrived. Opened through the hub
// (CustomCrossPromotionalReferenceContainer::ShowCustomNativePanel) whatever the ad switches say.
// Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/runtime/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace tw {

class CustomNativeAdvanceAdAutoLoader : public Component {
 public:
  // Seconds between two looks at the feed while pictures are missing (game time).
  static constexpr float kPollSeconds = 1.0f;
  // Pictures waited for (games 1 to 4); the fifth is not.
  static constexpr int kAwaitedPictures = 4;

  // The list asked for; only 0 and 1 are taken, any other keeps listNoToGo.
  int32_t customPrmotionalListNo = 0;
  // The list in use.
  int32_t listNoToGo = 0;
  // One image, name label and description label per game.
  std::vector<Ref<Image>> GameImageArray;
  std::vector<Ref<Text>> GameNamesArray;
  std::vector<Ref<Text>> GameDescriptionArray;
  // The panel's content.
  Ref<GameObject> IconObject;
  std::string GenaricURL;
  // Store links of games 1 to 5, copied from the feed.
  std::string Game1UrlWithoutInternet;
  std::string Game2UrlWithoutInternet;
  std::string Game3UrlWithoutInternet;
  std::string Game4UrlWithoutInternet;
  std::string Game5UrlWithoutInternet;

  static void Reflect(TypeBuilder<CustomNativeAdvanceAdAutoLoader>& t);

  void OnEnable() override;
  void OnDisable() override;

  // With internet: shows the content and every picture that has arrived.
  void showIcons();
  void HideIcons();
  // Opens GenaricURL.
  void ShowGame();
  // Ids 0 to 3 open the links of games 1 to 4; other ids do nothing.
  void ShowGameWithId(int32_t id);
  // Copies links, pictures, names and descriptions again, shows them, and looks again after
  // kPollSeconds unless the first four pictures had all arrived.
  void CheckForAllImagesToDownload();
  // Whether the feed's first four pictures have all arrived.
  bool AllImagesToDownloaded() const;
  // Copies the links, pictures, names and descriptions of the feed of listNoToGo.
  void RecheckForData();

  // Whether the panel is still looking for missing pictures.
  bool polling() const { return IsInvoking("CheckForAllImagesToDownload"); }

 private:
  std::string Who() const;
};

}  // namespace tw
