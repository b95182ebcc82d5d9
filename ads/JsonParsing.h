#pragma once
// One cross-promotion feed (one list of the hub): the store links, names and descriptions of up to
// five of the maker's other games, downloaded from two documents on the maker's server at start,
// and one picture per game downloaded from the scene's addresses onto the feed's images. The icons
// and panels copy from here. It can also show its own pictures in turn (showIcons). Nothing is
// saved: every start downloads the feed again, and until then the scene's links, names and
// pictures stand. Lives on the hub's surviving object. Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/runtime/Engine.h"
#include "platform/ui/Image.h"

namespace tw {

class CustomCrossPromotionalReferenceContainer;

class JsonParsing : public Component {
 public:
  // Games whose links a feed holds.
  static constexpr int kGameCount = 5;
  // Games the documents describe (links, names and descriptions of games 1 to 4).
  static constexpr int kDocumentGames = 4;
  // Seconds each game is shown by the feed's own rotation (game time).
  static constexpr float kRotationSeconds = 4.0f;

  // Scene references; not used by the feed's operations.
  int32_t customPrmotionalListNo = 0;
  Ref<CustomCrossPromotionalReferenceContainer> customCrossPromotionalReferenceContainer;
  // Address of the links document (relative to the setting "server.crossPromoBaseUrl" unless it names a scheme).
  std::string ServerUrlForLinks;
  // Address of the names-and-descriptions document (the same).
  std::string ServerUrlForNameAndDescription;
  // Store links of games 1 to 5; the links document replaces games 1 to 4.
  std::string Game1UrlWithoutInternet;
  std::string Game2UrlWithoutInternet;
  std::string Game3UrlWithoutInternet;
  std::string Game4UrlWithoutInternet;
  std::string Game5UrlWithoutInternet;
  // Picture addresses, one per game in game order (relative as above).
  std::vector<std::string> GameImagesURLs;
  // The feed's pictures, one per game; a downloaded picture is set here.
  std::vector<Ref<Image>> GameImageArray;
  // The feed's own icon object (showIcons / HideIcons).
  Ref<GameObject> IconObject;
  // Link of the game the feed's own rotation shows.
  std::string GenaricURL;
  // Names and descriptions of games 1 to 4 (scene values until the names document arrives).
  std::vector<std::string> gameNames;
  std::vector<std::string> gameDescriptions;

  static void Reflect(TypeBuilder<JsonParsing>& t);

  void Start() override;

  // Starts the picture download again.
  void DownloadImagesHandler();
  // With internet, shows IconObject and starts the rotation at game 1.
  void showIcons();
  void HideIcons();
  // Opens GenaricURL.
  void ShowGame();
  // Rotation steps: game n's link and picture, the next step after kRotationSeconds.
  void ChangeGame1();
  void ChangeGame2();
  void ChangeGame3();
  // Shows picture `EnableIndex` only (every other picture of the feed deactivated).
  void EnableDisableImages(int32_t EnableIndex);

  // Store link of game `game` (1 to 5); "" for any other number.
  const std::string& Link(int game) const;
  // Whether picture `index` (0-based) exists and has a sprite.
  bool HasPicture(int index) const;
  // Puts the sprite of each of the feed's pictures onto the image at the same index of `images`.
  void CopyPicturesTo(const std::vector<Ref<Image>>& images) const;

  // The three downloads started at start (links, names, pictures one after the other).
  Routine ReadDataFromURL();
  Routine ReadDataFromURLForNameAndDescription();
  Routine DownloadImages();

 private:
  // "JsonParsing list <n>", for the log.
  std::string Who() const;
  // One rotation step: game `game`'s link and picture, then `next` after kRotationSeconds.
  void RotateTo(int game, const char* next);
};

}  // namespace tw
