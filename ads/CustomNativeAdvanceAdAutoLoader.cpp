/*
 * Fills the full panel from the feed of one list and keeps refreshing it while pictures are still
 * arriving. OnEnable picks the list, copies and shows what is there, and books
 * CheckForAllImagesToDownload, which repeats the copy and books itself again until the awaited
 * pictures are in. RecheckForData moves the data and showIcons makes it visible, so they run in
 * that order. OnDisable ends the polling.
 */
#include "ads/CustomNativeAdvanceAdAutoLoader.h"

#include "ads/CustomCrossPromotionalReferenceContainer.h"
#include "ads/JsonParsing.h"
#include "ads/PromoGameLinks.h"
#include "ads/PromoStoreLink.h"
#include "ads/ShowAdsController.h"
#include "util/TarnisDebugExtensions.h"

namespace tw {

TW_REGISTER_COMPONENT(CustomNativeAdvanceAdAutoLoader);

// CheckForAllImagesToDownload is booked and queried by name, so its registered name must match the
// strings used with Invoke and IsInvoking.
void CustomNativeAdvanceAdAutoLoader::Reflect(TypeBuilder<CustomNativeAdvanceAdAutoLoader>& t) {
  t.Field("customPrmotionalListNo", &CustomNativeAdvanceAdAutoLoader::customPrmotionalListNo)
      .Field("listNoToGo", &CustomNativeAdvanceAdAutoLoader::listNoToGo)
      .Field("GameImageArray", &CustomNativeAdvanceAdAutoLoader::GameImageArray)
      .Field("GameNamesArray", &CustomNativeAdvanceAdAutoLoader::GameNamesArray)
      .Field("GameDescriptionArray", &CustomNativeAdvanceAdAutoLoader::GameDescriptionArray)
      .Field("IconObject", &CustomNativeAdvanceAdAutoLoader::IconObject)
      .Field("GenaricURL", &CustomNativeAdvanceAdAutoLoader::GenaricURL)
      .Field("Game1UrlWithoutInternet", &CustomNativeAdvanceAdAutoLoader::Game1UrlWithoutInternet)
      .Field("Game2UrlWithoutInternet", &CustomNativeAdvanceAdAutoLoader::Game2UrlWithoutInternet)
      .Field("Game3UrlWithoutInternet", &CustomNativeAdvanceAdAutoLoader::Game3UrlWithoutInternet)
      .Field("Game4UrlWithoutInternet", &CustomNativeAdvanceAdAutoLoader::Game4UrlWithoutInternet)
      .Field("Game5UrlWithoutInternet", &CustomNativeAdvanceAdAutoLoader::Game5UrlWithoutInternet)
      .Method("showIcons", &CustomNativeAdvanceAdAutoLoader::showIcons)
      .Method("HideIcons", &CustomNativeAdvanceAdAutoLoader::HideIcons)
      .Method("ShowGame", &CustomNativeAdvanceAdAutoLoader::ShowGame)
      .Method("ShowGameWithId", &CustomNativeAdvanceAdAutoLoader::ShowGameWithId)
      .Method("CheckForAllImagesToDownload", &CustomNativeAdvanceAdAutoLoader::CheckForAllImagesToDownload)
      .Method("AllImagesToDownloaded", &CustomNativeAdvanceAdAutoLoader::AllImagesToDownloaded)
      .Method("RecheckForData", &CustomNativeAdvanceAdAutoLoader::RecheckForData);
}

std::string CustomNativeAdvanceAdAutoLoader::Who() const {
  return "CustomNativeAdvanceAdAutoLoader on '" + name() + "'";
}

void CustomNativeAdvanceAdAutoLoader::OnEnable() {
  // The list number has to be set before the panel is enabled. A value such as 2 leaves the list
  // already in use.
  if (customPrmotionalListNo == 0 || customPrmotionalListNo == 1) listNoToGo = customPrmotionalListNo;
  RecheckForData();
  showIcons();
  // Booked even if every picture is already there; that first look then finds them and books no
  // further one.
  Invoke("CheckForAllImagesToDownload", kPollSeconds);
}

void CustomNativeAdvanceAdAutoLoader::OnDisable() {
  // Without this the booked look would still run on a closed panel and could switch its content on
  // again.
  CancelInvoke();
  if (GameObject* content = IconObject.Get()) content->SetActive(false);
}

void CustomNativeAdvanceAdAutoLoader::RecheckForData() {
  CustomCrossPromotionalReferenceContainer* hub = CustomCrossPromotionalReferenceContainer::Instance();
  const JsonParsing* feed = hub ? hub->Feed(listNoToGo) : nullptr;
  if (!feed) {
    // Only the missing hub is reported here, since the hub logs a missing feed itself.
    if (!hub) Log::Warning(Who() + ": no cross-promotion hub in the loaded scenes; the scene's games stay");
    return;
  }
  PromoGameLinks::Copy(*feed, *this);
  feed->CopyPicturesTo(GameImageArray);
  // Stops at the shorter of the two lists and passes over unset labels: five names and four labels
  // copy four names, and labels beyond the feed's texts keep what they had.
  auto copyTexts = [](const std::vector<std::string>& from, const std::vector<Ref<Text>>& to) {
    for (size_t j = 0; j < from.size() && j < to.size(); ++j) {
      if (Text* label = to[j].Get()) label->text = from[j];
    }
  };
  copyTexts(feed->gameNames, GameNamesArray);
  copyTexts(feed->gameDescriptions, GameDescriptionArray);
}

void CustomNativeAdvanceAdAutoLoader::showIcons() {
  // Offline, the content is left as it is, neither shown nor hidden.
  if (!ShowAdsController::IsInternetAvailable()) return;
  if (GameObject* content = IconObject.Get()) content->SetActive(true);
  for (const Ref<Image>& picture : GameImageArray) {
    // Only images that hold a sprite are switched on, so a picture still missing does not appear
    // as a blank.
    if (Image* image = picture.Get(); image && image->HasSprite()) image->gameObject().SetActive(true);
  }
}

void CustomNativeAdvanceAdAutoLoader::HideIcons() {
  if (GameObject* content = IconObject.Get()) content->SetActive(false);
}

// Asks the feed rather than the panel's own images, so a picture counts as soon as the feed has
// it, even before it is copied here.
bool CustomNativeAdvanceAdAutoLoader::AllImagesToDownloaded() const {
  CustomCrossPromotionalReferenceContainer* hub = CustomCrossPromotionalReferenceContainer::Instance();
  const JsonParsing* feed = hub ? hub->Feed(listNoToGo) : nullptr;
  // No hub or no feed counts as not arrived, so the polling goes on while the panel is enabled.
  if (!feed) return false;
  for (int i = 0; i < kAwaitedPictures; ++i) {
    if (!feed->HasPicture(i)) return false;
  }
  return true;
}

void CustomNativeAdvanceAdAutoLoader::CheckForAllImagesToDownload() {
  // Noted before copying: one more copy follows the look that found every picture.
  const bool allThere = AllImagesToDownloaded();
  RecheckForData();
  showIcons();
  // Each look books at most one successor. With three of the four pictures in, another follows
  // after one second; with all four, this copy was the last.
  if (!allThere) Invoke("CheckForAllImagesToDownload", kPollSeconds);
}

void CustomNativeAdvanceAdAutoLoader::ShowGame() {
  TarnisDebugExtensions::Log("GenaricURL" + GenaricURL, false);
  PromoStoreLink::Open(GenaricURL, Who());
}

void CustomNativeAdvanceAdAutoLoader::ShowGameWithId(int32_t id) {
  // Ids count from 0 and games from 1, so id 3 opens game 4.
  if (id < 0 || id > 3) return;
  PromoStoreLink::Open(PromoGameLinks::Of(*this, id + 1), Who() + ", game " + std::to_string(id + 1));
}

}  // namespace tw
