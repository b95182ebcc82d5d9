/*
 * Fills the feed from three coroutines that run side by side, then hands its contents to other
 * panels or shows them itself. Each coroutine polls a PromoDownload once per frame and writes into
 * the scene fields only after a usable answer, so an early exit leaves those fields as they were.
 * Link, HasPicture and CopyPicturesTo read the same fields at whatever stage they are. The feed's
 * own display is a separate chain: showIcons starts it, RotateTo sets GenaricURL and the visible
 * picture, and ShowGame opens that link.
 */
#include "ads/JsonParsing.h"

#include "ads/Credentials.h"
#include "ads/CustomCrossPromotionalReferenceContainer.h"
#include "ads/NamesAndDescription.h"
#include "ads/PromoDownload.h"
#include "ads/PromoGameLinks.h"
#include "ads/PromoStoreLink.h"
#include "ads/ShowAdsController.h"
#include "platform/json/JsonRecord.h"
#include "util/TarnisDebugExtensions.h"

namespace tw {

TW_REGISTER_COMPONENT(JsonParsing);

// The names ChangeGame1 to ChangeGame3 registered here are the same strings the rotation passes to
// Invoke, so a renamed step has to change in both places.
void JsonParsing::Reflect(TypeBuilder<JsonParsing>& t) {
  t.Field("customPrmotionalListNo", &JsonParsing::customPrmotionalListNo)
      .Field("customCrossPromotionalReferenceContainer", &JsonParsing::customCrossPromotionalReferenceContainer)
      .Field("ServerUrlForLinks", &JsonParsing::ServerUrlForLinks)
      .Field("ServerUrlForNameAndDescription", &JsonParsing::ServerUrlForNameAndDescription)
      .Field("Game1UrlWithoutInternet", &JsonParsing::Game1UrlWithoutInternet)
      .Field("Game2UrlWithoutInternet", &JsonParsing::Game2UrlWithoutInternet)
      .Field("Game3UrlWithoutInternet", &JsonParsing::Game3UrlWithoutInternet)
      .Field("Game4UrlWithoutInternet", &JsonParsing::Game4UrlWithoutInternet)
      .Field("Game5UrlWithoutInternet", &JsonParsing::Game5UrlWithoutInternet)
      .Field("GameImagesURLs", &JsonParsing::GameImagesURLs)
      .Field("GameImageArray", &JsonParsing::GameImageArray)
      .Field("IconObject", &JsonParsing::IconObject)
      .Field("GenaricURL", &JsonParsing::GenaricURL)
      .Field("gameNames", &JsonParsing::gameNames)
      .Field("gameDescriptions", &JsonParsing::gameDescriptions)
      .Method("DownloadImagesHandler", &JsonParsing::DownloadImagesHandler)
      .Method("showIcons", &JsonParsing::showIcons)
      .Method("HideIcons", &JsonParsing::HideIcons)
      .Method("ShowGame", &JsonParsing::ShowGame)
      .Method("ChangeGame1", &JsonParsing::ChangeGame1)
      .Method("ChangeGame2", &JsonParsing::ChangeGame2)
      .Method("ChangeGame3", &JsonParsing::ChangeGame3)
      .Method("EnableDisableImages", &JsonParsing::EnableDisableImages);
}

std::string JsonParsing::Who() const { return "JsonParsing list " + std::to_string(customPrmotionalListNo); }

// The result refers to the member itself rather than to a copy, so it must not outlive the
// component, and it reads differently once the links document has replaced games 1 to 4.
const std::string& JsonParsing::Link(int game) const { return PromoGameLinks::Of(*this, game); }

// Negative and too large indexes are turned away before the cast to size_t, so callers may pass an
// index taken from a longer list. An unset image reference also gives false.
bool JsonParsing::HasPicture(int index) const {
  if (index < 0 || index >= static_cast<int>(GameImageArray.size())) return false;
  const Image* image = GameImageArray[static_cast<size_t>(index)].Get();
  return image && image->HasSprite();
}

// Stops at the end of the shorter list: five pictures and three targets copy indexes 0 to 2. A
// pair with either image missing is skipped, and the later pairs keep their index.
void JsonParsing::CopyPicturesTo(const std::vector<Ref<Image>>& images) const {
  for (size_t i = 0; i < GameImageArray.size() && i < images.size(); ++i) {
    const Image* from = GameImageArray[i].Get();
    Image* to = images[i].Get();
    if (from && to) to->CopySpriteFrom(*from);
  }
}

// ---------------------------------------------------------------------------------------------
// Downloads

void JsonParsing::Start() {
  TarnisDebugExtensions::Log("start from json parsing", false);
  // None of the three waits for another, so links, names and pictures can arrive in any order, and
  // a failure in one does not hold back the rest.
  StartCoroutine(ReadDataFromURL(), "ReadDataFromURL");
  StartCoroutine(ReadDataFromURLForNameAndDescription(), "ReadDataFromURLForNameAndDescription");
  StartCoroutine(DownloadImages(), "DownloadImages");
}

void JsonParsing::DownloadImagesHandler() { StartCoroutine(DownloadImages(), "DownloadImages"); }

// Waits for the links document without blocking the frame, then replaces four links at once.
// Offline, a failed request and an unusable text each end the routine before the first assignment,
// so the feed never holds a partly read set.
Routine JsonParsing::ReadDataFromURL() {
  if (!ShowAdsController::IsInternetAvailable()) {
    co_await NextFrame();
    co_return;
  }
  PromoDownload request = PromoDownload::Document(engine(), ServerUrlForLinks);
  while (!request.Done()) co_await NextFrame();
  if (!request.Result().Ok()) {
    TarnisDebugExtensions::Log(Who() + ": links: " + request.ErrorText(), false);
    co_return;
  }
  // Parsing goes into a local object because a parse can fail; the members are touched only after
  // it has succeeded.
  Credentials links;
  if (JsonParseResult parsed = FillFromJsonText(links, request.Result().text); !parsed) {
    Log::Error(Who() + ": links document from " + PromoDownload::Resolve(engine().settings(), ServerUrlForLinks) +
               " unusable: " + parsed.error);
    co_return;
  }
  // Game 5 keeps the scene's link: the document carries four.
  Game1UrlWithoutInternet = links.Gameurl1;
  // The value is taken over as it is: an empty Gameurl2 empties the scene's link for game 2, and
  // PromoStoreLink::Open then logs a warning instead of opening anything.
  Game2UrlWithoutInternet = links.Gameurl2;
  Game3UrlWithoutInternet = links.Gameurl3;
  Game4UrlWithoutInternet = links.Gameurl4;
  request.Release();
}

// Follows the same steps as ReadDataFromURL, with its own request, so names can be replaced while
// the links still come from the scene, or the other way round.
Routine JsonParsing::ReadDataFromURLForNameAndDescription() {
  if (!ShowAdsController::IsInternetAvailable()) {
    co_await NextFrame();
    co_return;
  }
  PromoDownload request = PromoDownload::Document(engine(), ServerUrlForNameAndDescription);
  while (!request.Done()) co_await NextFrame();
  if (!request.Result().Ok()) {
    TarnisDebugExtensions::Log(Who() + ": names: " + request.ErrorText(), false);
    co_return;
  }
  NamesAndDescription names;
  if (JsonParseResult parsed = FillFromJsonText(names, request.Result().text); !parsed) {
    Log::Error(Who() + ": names document from " +
               PromoDownload::Resolve(engine().settings(), ServerUrlForNameAndDescription) +
               " unusable: " + parsed.error);
    co_return;
  }
  // The scene should give four of each; a shorter list grows rather than being written past its end.
  if (gameNames.size() < kDocumentGames) gameNames.resize(kDocumentGames);
  if (gameDescriptions.size() < kDocumentGames) gameDescriptions.resize(kDocumentGames);
  // Row i holds the name and description of game i + 1. The pointers lead into the local `names`,
  // so the table may be used only while that object lives.
  const std::string* fromDocument[kDocumentGames][2] = {{&names.GameName1, &names.GameDesc1},
                                                        {&names.GameName2, &names.GameDesc2},
                                                        {&names.GameName3, &names.GameDesc3},
                                                        {&names.GameName4, &names.GameDesc4}};
  // With i = 2, GameName3 and GameDesc3 go to index 2 of the two lists. Entries from index 4 on,
  // if the scene has them, keep their text.
  for (size_t i = 0; i < kDocumentGames; ++i) {
    gameNames[i] = *fromDocument[i][0];
    gameDescriptions[i] = *fromDocument[i][1];
  }
  request.Release();
}

// Fetches the pictures strictly in list order, so a slow one delays those behind it. The address
// list is copied first because the routine is suspended between frames, and a change to
// GameImagesURLs meanwhile must not disturb the loop.
Routine JsonParsing::DownloadImages() {
  if (!ShowAdsController::IsInternetAvailable()) {
    TarnisDebugExtensions::Log("internet is not available for images downloading", false);
    co_await NextFrame();
    co_return;
  }
  // One picture after the other; a failure is logged and the next picture is still fetched.
  const std::vector<std::string> addresses = GameImagesURLs;
  for (size_t i = 0; i < addresses.size(); ++i) {
    // The request lives for one pass of the loop, so its handle is dropped before the next picture
    // is asked for, also when the pass ends in `continue`.
    PromoDownload request = PromoDownload::Picture(engine(), addresses[i]);
    while (!request.Done()) co_await NextFrame();
    if (!request.Result().Ok()) {
      TarnisDebugExtensions::Log(Who() + ": picture " + std::to_string(i + 1) + ": " + request.ErrorText(), false);
      continue;
    }
    // The image is looked up after the wait, not before, so the reference is resolved at the
    // moment it is used.
    Image* image = i < GameImageArray.size() ? GameImageArray[i].Get() : nullptr;
    if (!image) {
      // The log counts pictures from 1 but images from 0: the third address without an image is
      // reported as picture 3 and image 2.
      Log::Error(Who() + ": picture " + std::to_string(i + 1) + " arrived but the feed has no image " +
                 std::to_string(i) + " to show it");
      continue;
    }
    image->SetSprite(request.MakeSprite());
  }
}

// ---------------------------------------------------------------------------------------------
// The feed's own display

void JsonParsing::showIcons() {
  // Offline, nothing changes at all: the icon keeps its present state and no rotation step is
  // started.
  if (!ShowAdsController::IsInternetAvailable()) return;
  if (GameObject* icon = IconObject.Get()) icon->SetActive(true);
  ChangeGame1();
}

void JsonParsing::HideIcons() {
  if (GameObject* icon = IconObject.Get()) icon->SetActive(false);
}

// Opens the link set by the latest rotation step, or the scene's GenaricURL if no step has run
// yet.
void JsonParsing::ShowGame() {
  TarnisDebugExtensions::Log("GenaricURL" + GenaricURL, false);
  PromoStoreLink::Open(GenaricURL, Who());
}

// Games count from 1 and pictures from 0, hence game - 1. RotateTo(2, "ChangeGame3") takes the
// link of game 2, shows picture 1 and calls ChangeGame3 after 4 seconds. The link is read afresh
// at each step, so a downloaded one is used from that game's next turn.
void JsonParsing::RotateTo(int game, const char* next) {
  TarnisDebugExtensions::Log("ChangeGame" + std::to_string(game), false);
  GenaricURL = Link(game);
  EnableDisableImages(game - 1);
  Invoke(next, kRotationSeconds);
}

// The three steps form a ring, 1 to 2 to 3 and back to 1, so a round takes about 12 seconds. Games
// 4 and 5 have links but no turn here.
void JsonParsing::ChangeGame1() { RotateTo(1, "ChangeGame2"); }
void JsonParsing::ChangeGame2() { RotateTo(2, "ChangeGame3"); }
void JsonParsing::ChangeGame3() { RotateTo(3, "ChangeGame1"); }

// Switches the images' game objects, not their sprites. The loop index is cast to signed so that
// -1 matches no picture; any index outside the list therefore hides them all.
void JsonParsing::EnableDisableImages(int32_t EnableIndex) {
  for (size_t i = 0; i < GameImageArray.size(); ++i) {
    if (Image* image = GameImageArray[i].Get()) image->gameObject().SetActive(static_cast<int32_t>(i) == EnableIndex);
  }
}

}  // namespace tw
