/*
 * Rotates up to five promoted games through one icon by a chain of delayed calls. OnEnable copies
 * links and pictures from the hub's feed and may start the chain through showIcons; each
 * ChangeGame step then shows its game or passes over it, and books the next step by name.
 * GenaricURL and shownGame_ follow the picture on show, so a press opens the matching link.
 * OnDisable and HideIcons break the chain by cancelling the booked step.
 */
#include "ads/CustomNativeAdAutoLoader.h"

#include "ads/CustomCrossPromotionalReferenceContainer.h"
#include "ads/JsonParsing.h"
#include "ads/PromoGameLinks.h"
#include "ads/PromoStoreLink.h"
#include "ads/ShowAdsController.h"
#include "util/TarnisDebugExtensions.h"

namespace tw {

TW_REGISTER_COMPONENT(CustomNativeAdAutoLoader);

// The ChangeGame methods are booked by name through Invoke, so the names registered here and the
// strings passed to Step, Show and Invoke must stay the same.
void CustomNativeAdAutoLoader::Reflect(TypeBuilder<CustomNativeAdAutoLoader>& t) {
  t.Field("customPrmotionalListNo", &CustomNativeAdAutoLoader::customPrmotionalListNo)
      .Field("listNoToGo", &CustomNativeAdAutoLoader::listNoToGo)
      .Field("GameImageArray", &CustomNativeAdAutoLoader::GameImageArray)
      .Field("IconObject", &CustomNativeAdAutoLoader::IconObject)
      .Field("crossButton", &CustomNativeAdAutoLoader::crossButton)
      .Field("label", &CustomNativeAdAutoLoader::label)
      .Field("GenaricURL", &CustomNativeAdAutoLoader::GenaricURL)
      .Field("Game1UrlWithoutInternet", &CustomNativeAdAutoLoader::Game1UrlWithoutInternet)
      .Field("Game2UrlWithoutInternet", &CustomNativeAdAutoLoader::Game2UrlWithoutInternet)
      .Field("Game3UrlWithoutInternet", &CustomNativeAdAutoLoader::Game3UrlWithoutInternet)
      .Field("Game4UrlWithoutInternet", &CustomNativeAdAutoLoader::Game4UrlWithoutInternet)
      .Field("Game5UrlWithoutInternet", &CustomNativeAdAutoLoader::Game5UrlWithoutInternet)
      .Method("showIcons", &CustomNativeAdAutoLoader::showIcons)
      .Method("HideIcons", &CustomNativeAdAutoLoader::HideIcons)
      .Method("ShowGame", &CustomNativeAdAutoLoader::ShowGame)
      .Method("ShowGameWithId", &CustomNativeAdAutoLoader::ShowGameWithId)
      .Method("CustomNativeIconClicked", &CustomNativeAdAutoLoader::CustomNativeIconClicked)
      .Method("RecheckForData", &CustomNativeAdAutoLoader::RecheckForData)
      .Method("ChangeGame1", &CustomNativeAdAutoLoader::ChangeGame1)
      .Method("ChangeGame2", &CustomNativeAdAutoLoader::ChangeGame2)
      .Method("ChangeGame3", &CustomNativeAdAutoLoader::ChangeGame3)
      .Method("ChangeGame4", &CustomNativeAdAutoLoader::ChangeGame4)
      .Method("ChangeGame5", &CustomNativeAdAutoLoader::ChangeGame5)
      .Method("EnableDisableImages", &CustomNativeAdAutoLoader::EnableDisableImages);
}

std::string CustomNativeAdAutoLoader::Who() const { return "CustomNativeAdAutoLoader on '" + name() + "'"; }

namespace {
// An unset or vanished object is passed over, so an icon may lack any of these parts.
void SetActive(const Ref<GameObject>& object, bool active) {
  if (GameObject* o = object.Get()) o->SetActive(active);
}
}  // namespace

void CustomNativeAdAutoLoader::OnEnable() {
  if (customPrmotionalListNo == 0 || customPrmotionalListNo == 1) listNoToGo = customPrmotionalListNo;
  // Copied before the rotation starts, because its first step already looks for a sprite.
  RecheckForData();
  // Without a facade the switch reads as off.
  const ShowAdsController* facade = ShowAdsController::Instance();
  if (facade && facade->showCustomNativeAdsFlag) showIcons();
}

void CustomNativeAdAutoLoader::OnDisable() {
  // Cancelled first, so that no booked step can bring a picture back after the icon is hidden.
  CancelInvoke();
  shownGame_ = 0;
  SetActive(IconObject, false);
  SetActive(crossButton, false);
  SetActive(label, false);
}

void CustomNativeAdAutoLoader::RecheckForData() {
  CustomCrossPromotionalReferenceContainer* hub = CustomCrossPromotionalReferenceContainer::Instance();
  if (!hub) {
    Log::Warning(Who() + ": no cross-promotion hub in the loaded scenes; the scene's links and pictures stay");
    return;
  }
  const JsonParsing* feed = hub->Feed(listNoToGo);
  // The hub has already logged the missing feed, and the links and pictures in place are kept.
  if (!feed) return;
  PromoGameLinks::Copy(*feed, *this);
  feed->CopyPicturesTo(GameImageArray);
}

void CustomNativeAdAutoLoader::showIcons() {
  if (!ShowAdsController::IsInternetAvailable()) return;
  SetActive(IconObject, true);
  SetActive(crossButton, true);
  SetActive(label, true);
  // A second call starts the rotation again rather than running two side by side.
  CancelInvoke();
  // Called directly rather than booked, so game 1 appears at once if its picture is there.
  ChangeGame1();
}

// The component itself stays enabled, so showIcons can start the rotation again.
void CustomNativeAdAutoLoader::HideIcons() { OnDisable(); }

void CustomNativeAdAutoLoader::ShowGame() {
  TarnisDebugExtensions::Log("GenaricURL" + GenaricURL, false);
  PromoStoreLink::Open(GenaricURL, Who() + ", game " + std::to_string(shownGame_));
}

void CustomNativeAdAutoLoader::ShowGameWithId(int32_t id) {
  // Ids count from 0 and games from 1: id 2 opens the link of game 3.
  if (id < 0 || id > 3) return;
  PromoStoreLink::Open(PromoGameLinks::Of(*this, id + 1), Who() + ", game " + std::to_string(id + 1));
}

void CustomNativeAdAutoLoader::CustomNativeIconClicked() {
  CustomCrossPromotionalReferenceContainer* hub = CustomCrossPromotionalReferenceContainer::Instance();
  if (!hub) {
    Log::Warning(Who() + ": no cross-promotion hub; the full panel cannot open");
    return;
  }
  hub->ShowCustomNativePanel(customPrmotionalListNo);
}

// ---------------------------------------------------------------------------------------------
// Rotation

bool CustomNativeAdAutoLoader::HasPicture(int index) const {
  // An index outside the array, an unset image and an image without a sprite all count as a
  // missing picture.
  if (index < 0 || index >= static_cast<int>(GameImageArray.size())) return false;
  const Image* image = GameImageArray[static_cast<size_t>(index)].Get();
  return image && image->HasSprite();
}

// Changes number, link and picture together, so that ShowGame opens what is seen. Images count
// from 0: game 3 uses image 2.
void CustomNativeAdAutoLoader::Show(int game, const char* next) {
  shownGame_ = game;
  GenaricURL = PromoGameLinks::Of(*this, game);
  EnableDisableImages(game - 1);
  Invoke(next, kShowSeconds);
}

// A skipped game leaves the previous one on show with its link. If only game 2 has no picture,
// game 1 stays for 4 + 0.2 = 4.2 seconds before game 3 replaces it.
void CustomNativeAdAutoLoader::Step(int game, const char* next) {
  if (HasPicture(game - 1)) Show(game, next);
  else Invoke(next, kSkipSeconds);
}

void CustomNativeAdAutoLoader::ChangeGame1() { Step(1, "ChangeGame2"); }
void CustomNativeAdAutoLoader::ChangeGame2() { Step(2, "ChangeGame3"); }
void CustomNativeAdAutoLoader::ChangeGame3() { Step(3, "ChangeGame4"); }

void CustomNativeAdAutoLoader::ChangeGame4() {
  if (HasPicture(3)) return Show(4, "ChangeGame5");
  // Pictures still missing this late in the round: look at the feed again.
  RecheckForData();
  // Booked even when nothing has arrived, so the rotation keeps looking. A round without any
  // picture takes 5 x 0.2 = 1 second and reads the feed twice, here and in ChangeGame5.
  Invoke("ChangeGame5", kSkipSeconds);
}

// Closes the circle back to game 1. With all five pictures a round takes 5 x 4 = 20 seconds.
void CustomNativeAdAutoLoader::ChangeGame5() {
  if (HasPicture(4)) return Show(5, "ChangeGame1");
  Invoke("ChangeGame1", kSkipSeconds);
  RecheckForData();
}

// An index that matches no image switches them all off.
void CustomNativeAdAutoLoader::EnableDisableImages(int32_t EnableIndex) {
  for (size_t i = 0; i < GameImageArray.size(); ++i) {
    if (Image* image = GameImageArray[i].Get()) image->gameObject().SetActive(static_cast<int32_t>(i) == EnableIndex);
  }
}

}  // namespace tw
