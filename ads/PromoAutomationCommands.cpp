// Automation commands of the cross-promotion: `promo.state` (the feeds, the promotional
// interstitials, the full panel, every icon and gameplay panel).

#include "ads/ChartboostManager.h"
#include "ads/CustomCrossPromotionalReferenceContainer.h"
#include "ads/CustomNativeAdAutoLoader.h"
#include "ads/CustomNativeAdvanceAdAutoLoader.h"
#include "ads/JsonParsing.h"
#include "ads/PromoGameLinks.h"
#include "ads/ShouldGamePlayNativeBeShown.h"
#include "ads/ShowAdsController.h"
#include "platform/automation/AutomationServer.h"

namespace tw {
namespace {

// Works for any holder with the five link fields: feed, icon and full panel alike. The array
// always has five entries, game 1 at index 0, with "" for an empty link.
Json Links(const auto& holder) {
  Json links = Json::array();
  for (int game = 1; game <= PromoGameLinks::kGames; ++game) links.push_back(PromoGameLinks::Of(holder, game));
  return links;
}

// Each picture of a feed: its address and, once arrived, its size and pixels per unit.
Json Pictures(const JsonParsing& feed) {
  Json pictures = Json::array();
  // Runs to the end of the longer list so that a mismatch shows up: five addresses and three
  // images give five entries, the last two with arrived false. An image without an address has a
  // null url.
  for (size_t i = 0; i < std::max(feed.GameImageArray.size(), feed.GameImagesURLs.size()); ++i) {
    Json picture{{"url", i < feed.GameImagesURLs.size() ? Json(feed.GameImagesURLs[i]) : Json()},
                 {"arrived", feed.HasPicture(static_cast<int>(i))}};
    const Image* image = i < feed.GameImageArray.size() ? feed.GameImageArray[i].Get() : nullptr;
    // The size keys are added only when the image has a loaded sprite, so a reader of the reply
    // must treat them as optional.
    if (image && image->loadedSprite()) {
      const Sprite& sprite = *image->loadedSprite();
      picture["width"] = sprite.rect().width;
      picture["height"] = sprite.rect().height;
      picture["pixelsPerUnit"] = sprite.pixelsPerUnit();
    }
    pictures.push_back(picture);
  }
  return pictures;
}

// A missing feed becomes JSON null, which keeps its list's entry in place and differs from a feed
// whose fields are empty.
Json Feed(const JsonParsing* feed) {
  if (!feed) return Json();
  return Json{{"links", Links(*feed)},
              {"names", feed->gameNames},
              {"descriptions", feed->gameDescriptions},
              {"pictures", Pictures(*feed)},
              {"genaricUrl", feed->GenaricURL}};
}

Json Interstitial(const ChartboostManager* manager) {
  if (!manager) return Json();
  return Json{{"gameUrl", manager->GameURL},
              {"firstChartboostImageFlag", manager->firstChartboostImageFlag},
              {"isImageDownloaded", manager->isImageDownloaded},
              {"panelShown", manager->panelShown()}};
}

// "enabled" speaks of the icon component and "shown" of its IconObject, so the two can differ. An
// IconObject under an inactive parent counts as not shown, and so does an unset one.
Json Icon(const CustomNativeAdAutoLoader& icon) {
  const GameObject* shown = icon.IconObject.Get();
  return Json{{"id", icon.gameObject().GetInstanceID()}, {"path", icon.gameObject().Path()},
              {"enabled", icon.isActiveAndEnabled()},    {"shown", shown && shown->activeInHierarchy()},
              {"listNoToGo", icon.listNoToGo},           {"shownGame", icon.shownGame()},
              {"genaricUrl", icon.GenaricURL},           {"links", Links(icon)}};
}

// Collects the state afresh on each call and changes nothing in the feeds or panels. "icons" and
// "gameplayPanels" are always present, if need be as empty arrays; "lists" needs the hub, and
// "panel" needs the hub's panel reference as well.
Json PromoStateCommand(Engine& engine, const Json& request) {
  (void)request;
  const ShowAdsController* facade = ShowAdsController::Instance();
  Json state{{"internet", ShowAdsController::IsInternetAvailable()},
             {"showCustomNativeAdsFlag", facade && facade->showCustomNativeAdsFlag}};
  if (const CustomCrossPromotionalReferenceContainer* hub = CustomCrossPromotionalReferenceContainer::Instance()) {
    Json lists = Json::array();
    // Feeds and interstitials are paired by index. Taking the larger count keeps an entry whose
    // partner is missing: with three feeds and two managers, list 2 has a null interstitial.
    const size_t count = std::max(hub->jsonParsersArray.size(), hub->chartboostManagersArray.size());
    for (size_t list = 0; list < count; ++list) {
      const JsonParsing* feed = list < hub->jsonParsersArray.size() ? hub->jsonParsersArray[list].Get() : nullptr;
      const ChartboostManager* manager =
          list < hub->chartboostManagersArray.size() ? hub->chartboostManagersArray[list].Get() : nullptr;
      lists.push_back(Json{{"list", list}, {"feed", Feed(feed)}, {"interstitial", Interstitial(manager)}});
    }
    state["lists"] = lists;
    if (const CustomNativeAdvanceAdAutoLoader* panel = hub->customNativeAdvanceAdAutoLoader.Get()) {
      state["panel"] = Json{{"id", panel->gameObject().GetInstanceID()},
                            {"active", panel->isActiveAndEnabled()},
                            {"listNoToGo", panel->listNoToGo},
                            {"polling", panel->polling()},
                            {"links", Links(*panel)}};
    }
  }
  Json icons = Json::array();
  for (const CustomNativeAdAutoLoader* icon : engine.FindObjectsOfType<CustomNativeAdAutoLoader>(true))
    icons.push_back(Icon(*icon));
  state["icons"] = icons;
  Json gameplay = Json::array();
  for (const ShouldGamePlayNativeBeShown* switcher : engine.FindObjectsOfType<ShouldGamePlayNativeBeShown>(true)) {
    // The path names the switcher's object, while "shown" is about the panel it refers to; an
    // unset panel reads as false.
    const GameObject* panel = switcher->customGamePlayNativePanel.Get();
    gameplay.push_back(Json{{"path", switcher->gameObject().Path()}, {"shown", panel && panel->activeInHierarchy()}});
  }
  state["gameplayPanels"] = gameplay;
  return state;
}

}  // namespace

TW_AUTOMATION_COMMAND("promo.state", PromoStateCommand);

}  // namespace tw
