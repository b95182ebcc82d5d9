#pragma once
// The small rotating cross-promotion icon of menus and game screens: each time it is enabled it
// copies the links and pictures of its list's feed and, while the facade's showCustomNativeAdsFlag
// is set and the device is online, shows the games whose pictures have arrived in turn, four
// seconds each (a missing picture is skipped after 0.2 s). Pressed, it opens the store link of the
// game on show, or the full panel. Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/runtime/Engine.h"
#include "platform/ui/Image.h"

namespace tw {

class JsonParsing;

class CustomNativeAdAutoLoader : public Component {
 public:
  // Seconds a game whose picture has arrived is shown (game time).
  static constexpr float kShowSeconds = 4.0f;
  // Seconds before a game without a picture is skipped (game time).
  static constexpr float kSkipSeconds = 0.2f;

  // The list asked for; only 0 and 1 are taken, any other keeps listNoToGo.
  int32_t customPrmotionalListNo = 0;
  // The list in use.
  int32_t listNoToGo = 0;
  // One image per game; five for a full rotation.
  std::vector<Ref<Image>> GameImageArray;
  // Shown and hidden together with the rotation.
  Ref<GameObject> IconObject;
  Ref<GameObject> crossButton;
  Ref<GameObject> label;
  // Link of the game on show.
  std::string GenaricURL;
  // Store links of games 1 to 5, copied from the feed.
  std::string Game1UrlWithoutInternet;
  std::string Game2UrlWithoutInternet;
  std::string Game3UrlWithoutInternet;
  std::string Game4UrlWithoutInternet;
  std::string Game5UrlWithoutInternet;

  static void Reflect(TypeBuilder<CustomNativeAdAutoLoader>& t);

  void OnEnable() override;
  void OnDisable() override;

  // With internet: shows the icon's objects and starts the rotation at game 1.
  void showIcons();
  // Stops the rotation and hides the icon's objects.
  void HideIcons();
  // Opens the store link of the game on show.
  void ShowGame();
  // Ids 0 to 3 open the links of games 1 to 4; other ids do nothing.
  void ShowGameWithId(int32_t id);
  // Opens the full panel for this icon's list.
  void CustomNativeIconClicked();
  // Copies the links and pictures of the feed of listNoToGo.
  void RecheckForData();
  // Rotation steps, invoked by name after kShowSeconds or kSkipSeconds.
  void ChangeGame1();
  void ChangeGame2();
  void ChangeGame3();
  void ChangeGame4();
  void ChangeGame5();
  // Shows image `EnableIndex` only (every other image of the icon deactivated).
  void EnableDisableImages(int32_t EnableIndex);

  // The game on show (1 to 5), 0 while the rotation does not run.
  int shownGame() const { return shownGame_; }

 private:
  // Whether the icon's image `index` exists and has a sprite.
  bool HasPicture(int index) const;
  // Game `game` on show, `next` after kShowSeconds.
  void Show(int game, const char* next);
  // Steps 1 to 3: game `game` when its picture is there, else straight on; `next` in either case.
  void Step(int game, const char* next);
  // "CustomNativeAdAutoLoader on '<object>'", for the log.
  std::string Who() const;

  int shownGame_ = 0;
};

}  // namespace tw
