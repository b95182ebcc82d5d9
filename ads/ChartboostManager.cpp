/*
 * Runs one promotional panel in two chained downloads: Start launches ReadDataFromURL, which
 * settles the store link and which picture is wanted, and then launches DownloadChartBoostImage,
 * which fills the image. Callers meet the result through showchartBoost, which opens the panel or
 * asks for the picture again, and through GoToPlayStore. The coroutines and these calls share
 * GameURL, firstChartboostImageFlag, isImageDownloaded and downloading_, so the order in which
 * those are written matters.
 */
#include "ads/ChartboostManager.h"

#include "ads/ChartBoostCredentials.h"
#include "ads/CustomCrossPromotionalReferenceContainer.h"
#include "ads/PromoDownload.h"
#include "ads/PromoStoreLink.h"
#include "ads/ShowAdsController.h"
#include "platform/json/JsonRecord.h"
#include "util/TarnisDebugExtensions.h"

namespace tw {

TW_REGISTER_COMPONENT(ChartboostManager);

void ChartboostManager::Reflect(TypeBuilder<ChartboostManager>& t) {
  t.Field("customPrmotionalListNo", &ChartboostManager::customPrmotionalListNo)
      .Field("customCrossPromotionalReferenceContainer", &ChartboostManager::customCrossPromotionalReferenceContainer)
      .Field("serverlink", &ChartboostManager::serverlink)
      .Field("ChartboostImageLink", &ChartboostManager::ChartboostImageLink)
      .Field("ChartboostSecondImageLink", &ChartboostManager::ChartboostSecondImageLink)
      .Field("ChartboostImage", &ChartboostManager::ChartboostImage)
      .Field("GameURL", &ChartboostManager::GameURL)
      .Field("ChartboostBg", &ChartboostManager::ChartboostBg)
      .Field("isImageDownloaded", &ChartboostManager::isImageDownloaded)
      .Field("firstChartboostImageFlag", &ChartboostManager::firstChartboostImageFlag)
      .Method("showchartBoost", &ChartboostManager::showchartBoost)
      .Method("GoToPlayStore", &ChartboostManager::GoToPlayStore)
      .Method("CloseChartBoost", &ChartboostManager::CloseChartBoost);
}

std::string ChartboostManager::Who() const {
  return "ChartboostManager list " + std::to_string(customPrmotionalListNo);
}

// An unset or vanished panel reads as not shown.
bool ChartboostManager::panelShown() const {
  const GameObject* panel = ChartboostBg.Get();
  return panel && panel->activeSelf();
}

void ChartboostManager::Start() { StartCoroutine(ReadDataFromURL(), "ReadDataFromURL"); }

Routine ChartboostManager::ReadDataFromURL() {
  // Being offline here leaves GameURL and firstChartboostImageFlag as they were. A later
  // showchartBoost can still fetch a picture by that flag, and GoToPlayStore falls back to the
  // developer page while the link is empty.
  if (!ShowAdsController::IsInternetAvailable()) {
    co_await NextFrame();
    co_return;
  }
  PromoDownload request = PromoDownload::Document(engine(), serverlink);
  while (!request.Done()) co_await NextFrame();
  if (!request.Result().Ok()) {
    TarnisDebugExtensions::Log(Who() + ": promotion document: " + request.ErrorText(), false);
    co_return;
  }
  // Parsed into a local, so an unusable document returns before any member has changed.
  ChartBoostCredentials promotion;
  if (JsonParseResult parsed = FillFromJsonText(promotion, request.Result().text); !parsed) {
    Log::Error(Who() + ": promotion document from " + PromoDownload::Resolve(engine().settings(), serverlink) +
               " unusable: " + parsed.error);
    co_return;
  }
  // An app does not promote itself: when the first game is this one, the second is promoted.
  const bool promotesItself = promotion.FirstGameBundleID == engine().settings().GetString("app.storeId");
  // Link and flag come from the same test, so the button and the picture belong to the same game:
  // when the first identifier equals "app.storeId", Gameurl2 goes with ChartboostSecondImageLink,
  // otherwise Gameurl1 with ChartboostImageLink.
  GameURL = promotesItself ? promotion.Gameurl2 : promotion.Gameurl1;
  firstChartboostImageFlag = !promotesItself;
  // Started only after the flag is set, because the download picks its address by it.
  StartCoroutine(DownloadChartBoostImage(), "DownloadChartBoostImage");
}

Routine ChartboostManager::DownloadChartBoostImage() {
  if (!ShowAdsController::IsInternetAvailable()) {
    TarnisDebugExtensions::Log("internet is not available for images downloading", false);
    co_await NextFrame();
    co_return;
  }
  // Set before the first wait, so that showchartBoost sees the running download. It is cleared as
  // soon as the request is done, before the result is examined, so a failed download can be tried
  // again by the next showchartBoost.
  downloading_ = true;
  PromoDownload request =
      PromoDownload::Picture(engine(), firstChartboostImageFlag ? ChartboostImageLink : ChartboostSecondImageLink);
  while (!request.Done()) co_await NextFrame();
  downloading_ = false;
  if (!request.Result().Ok()) {
    TarnisDebugExtensions::Log(Who() + ": picture: " + request.ErrorText(), false);
    co_return;
  }
  RawImage* picture = ChartboostImage.Get();
  // isImageDownloaded stays false on this path, so showchartBoost does not open a panel without a
  // picture.
  if (!picture) {
    Log::Error(Who() + ": the picture arrived but there is no image to show it in");
    co_return;
  }
  picture->SetTexture(request.MakeTexture());
  // Set last, once the texture is in place, because showchartBoost takes it as leave to open the
  // panel.
  isImageDownloaded = true;
}

// Needs a connection even when the picture is already there. A call that has to start the download
// returns without showing anything, and the panel does not open by itself when the picture
// arrives.
void ChartboostManager::showchartBoost() {
  if (!ShowAdsController::IsInternetAvailable()) {
    TarnisDebugExtensions::Log("internet is not available", false);
    return;
  }
  if (isImageDownloaded) {
    if (GameObject* panel = ChartboostBg.Get()) panel->SetActive(true);
    return;
  }
  // A download already under way is not started twice; a later call shows the panel.
  if (!downloading_) StartCoroutine(DownloadChartBoostImage(), "DownloadChartBoostImage");
}

void ChartboostManager::GoToPlayStore() {
  CloseChartBoost();
  if (!GameURL.empty()) {
    PromoStoreLink::Open(GameURL, Who());
    return;
  }
  // No document yet (offline at start, or it failed): the developer page lists every promoted game.
  TarnisDebugExtensions::Log(Who() + ": no store link has arrived; opening the developer page", false);
  PromoStoreLink::Open(engine().settings().GetString("app.developerPage"), Who() + ", developer page");
}

void ChartboostManager::CloseChartBoost() {
  if (GameObject* panel = ChartboostBg.Get()) panel->SetActive(false);
}

}  // namespace tw
