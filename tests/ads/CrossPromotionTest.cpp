// The cross-promotion feed, its rotating icon and its full panel as the game ships them, over a
// real server on 127.0.0.1: documents and pictures replacing the scene's, broken pictures that
// leave the rest standing, the icon's timing, the panel's polling, list numbers and hostile links.

#include <algorithm>
#include <cmath>
#include <random>

#include "ads/RatingPngSetter.h"
#include "ads/ShouldGamePlayNativeBeShown.h"
#include "platform/ui/Text.h"
#include "tests/ads/CrossPromotionFixture.h"

namespace tw::test {
namespace {

// Picture addresses l<list>/g1.png ... g5.png and the documents l<list>/links.json, names.json.
Json Addresses(int list) {
  Json pictures = Json::array();
  for (int g = 1; g <= 5; ++g) pictures.push_back("l" + std::to_string(list) + "/g" + std::to_string(g) + ".png");
  return Json{{"ServerUrlForLinks", "l" + std::to_string(list) + "/links.json"},
              {"ServerUrlForNameAndDescription", "l" + std::to_string(list) + "/names.json"},
              {"GameImagesURLs", pictures}};
}

std::string Link(int list, int game) {
  return "market://details?id=test.list" + std::to_string(list) + ".game" + std::to_string(game);
}

Json LinksDocument(int list) {
  Json doc = Json::object();
  for (int g = 1; g <= 4; ++g) doc["Gameurl" + std::to_string(g)] = Link(list, g);
  return doc;
}

Json NamesDocument(int list) {
  Json doc = Json::object();
  for (int g = 1; g <= 4; ++g) {
    doc["GameName" + std::to_string(g)] = "List " + std::to_string(list) + " game " + std::to_string(g);
    doc["GameDesc" + std::to_string(g)] = "About game " + std::to_string(g);
  }
  return doc;
}

class FeedTest : public CrossPromotionTest {
 protected:
  // Both lists' documents, and the pictures of list 0 whose numbers are given (the others 404).
  void ServeFeeds(std::initializer_list<int> pictures) {
    for (int list : {0, 1}) {
      ServeJson("l" + std::to_string(list) + "/links.json", LinksDocument(list));
      ServeJson("l" + std::to_string(list) + "/names.json", NamesDocument(list));
    }
    for (int g : pictures) Serve("l0/g" + std::to_string(g) + ".png", Png(64));
  }
  void LoadFeeds(int iconList = 0, bool customNativeAds = true) {
    Load(Json::array({FeedOverride(0, Addresses(0)), FeedOverride(1, Addresses(1))}), iconList, customNativeAds);
  }
  // Frames until list 0 holds `expected` pictures.
  bool PicturesArrived(int expected) {
    return RunUntil([&] {
      int arrived = 0;
      for (int i = 0; i < 5; ++i) arrived += Feed(0).HasPicture(i);
      return arrived == expected;
    });
  }
  std::vector<int> ActiveIconImages() {
    std::vector<int> active;
    for (size_t i = 0; i < Icon().GameImageArray.size(); ++i)
      if (Icon().GameImageArray[i]->gameObject().activeSelf()) active.push_back(static_cast<int>(i));
    return active;
  }
};

TEST_F(FeedTest, DocumentsAndPicturesReplaceTheScenesAndABrokenPictureStopsNoOther) {
  ServeJson("l0/links.json", LinksDocument(0));
  ServeJson("l0/names.json", NamesDocument(0));
  // Picture 1 is good; 2 to 5 are each broken in their own way; list 1 stalls on picture 1 and
  // still gets picture 2.
  Serve("l0/g1.png", Png(256));
  const std::string png = Png(64);
  Serve("l0/g2.png", png.substr(0, png.size() / 2));
  Serve("l0/g3.png", HugeHeaderPng());
  ServeHtml("l0/g4.png");
  Hold("l1/g1.png", Png(64));
  Serve("l1/g2.png", Png(32));
  // The stalled picture is never released: the client gives it up after a second with no bytes.
  engine.settings().Set("net.lowSpeedSeconds", 1);
  LogCapture log;
  Load(Json::array({FeedOverride(0, Addresses(0)), FeedOverride(1, Addresses(1))}));
  const std::string sceneLink5 = Feed(0).Game5UrlWithoutInternet;
  ASSERT_TRUE(RunUntil([&] { return Feed(1).HasPicture(1) && Feed(0).Game1UrlWithoutInternet == Link(0, 1); }));
  EXPECT_TRUE(log.Contains(LogLevel::Info, "start from json parsing"));

  JsonParsing& feed = Feed(0);
  for (int g = 1; g <= 4; ++g) EXPECT_EQ(feed.Link(g), Link(0, g));
  EXPECT_EQ(feed.Game5UrlWithoutInternet, sceneLink5);  // the document carries four links
  EXPECT_EQ(feed.gameNames[0], "List 0 game 1");
  EXPECT_EQ(feed.gameDescriptions[3], "About game 4");
  ASSERT_TRUE(feed.HasPicture(0));
  const Sprite& sprite = *feed.GameImageArray[0]->loadedSprite();
  EXPECT_EQ(sprite.rect().width, 256.0f);
  EXPECT_FLOAT_EQ(sprite.worldSize().x, 8.0f);  // 32 pixels per unit
  EXPECT_FLOAT_EQ(sprite.pivot().x, 0.5f);
  EXPECT_FLOAT_EQ(sprite.pivot().y, 0.5f);
  for (int i = 1; i < 5; ++i) EXPECT_FALSE(feed.HasPicture(i)) << "picture " << i + 1;
  // The stalled picture failed on the client's low-speed bound; the next one still came.
  EXPECT_FALSE(Feed(1).HasPicture(0));
  EXPECT_TRUE(Feed(1).HasPicture(1));
  for (const char* failure :
       {"list 0: picture 2: DataProcessingError", "list 0: picture 3: DataProcessingError: image is 10000x10000",
        "list 0: picture 4: DataProcessingError: not a PNG or JPEG", "list 0: picture 5: ProtocolError",
        "list 1: picture 1: ConnectionError"})
    EXPECT_TRUE(log.Contains(failure)) << failure;

  // The full panel opens with what arrived: picture 1 shown, the broken ones left hidden.
  Hub()->ShowCustomNativePanel(0);
  Frame();
  CustomNativeAdvanceAdAutoLoader& panel = Panel();
  ASSERT_TRUE(panel.IconObject->activeInHierarchy());
  EXPECT_TRUE(panel.GameImageArray[0]->gameObject().activeSelf());
  for (int i = 1; i < 4; ++i) EXPECT_FALSE(panel.GameImageArray[i]->gameObject().activeSelf());
  EXPECT_EQ(panel.GameNamesArray[2]->text, "List 0 game 3");
  EXPECT_EQ(panel.GameDescriptionArray[1]->text, "About game 2");
}

TEST_F(FeedTest, OfflineAtStartNothingIsFetchedAndTheScenesLinksStand) {
  ServeFeeds({1, 2, 3, 4, 5});
  engine.settings().Set("net.reachable", false);
  LogCapture log;
  LoadFeeds();
  RunSeconds(1.0);
  EXPECT_NE(Feed(0).Game1UrlWithoutInternet, Link(0, 1));
  EXPECT_FALSE(Feed(0).HasPicture(0));
  EXPECT_TRUE(log.Contains("internet is not available for images downloading"));
  // Back online, only the pictures can be fetched again.
  SetOnline(true);
  Feed(0).DownloadImagesHandler();
  ASSERT_TRUE(PicturesArrived(5));
  EXPECT_NE(Feed(0).Game1UrlWithoutInternet, Link(0, 1));
}

TEST_F(FeedTest, IconShowsArrivedPicturesFourSecondsEachAndSkipsMissingOnes) {
  ServeFeeds({1, 2, 4});
  LoadFeeds();
  ASSERT_TRUE(PicturesArrived(3));
  RunSeconds(0.5);
  IconHolder().SetActive(true);
  const double start = Now();
  ASSERT_TRUE(Icon().IconObject->activeSelf());
  EXPECT_TRUE(Icon().crossButton->activeSelf());
  EXPECT_TRUE(Icon().label->activeSelf());

  // Game on show each time it changes, with the game time of the change and its link.
  struct Change {
    double at;
    int game;
  };
  std::vector<Change> changes{{0.0, Icon().shownGame()}};
  EXPECT_EQ(Icon().GenaricURL, Link(0, 1));
  while (Now() - start < 12.6) {
    Frame();
    if (Icon().shownGame() != changes.back().game) changes.push_back({Now() - start, Icon().shownGame()});
    ASSERT_EQ(ActiveIconImages(), std::vector<int>{Icon().shownGame() - 1}) << Now() - start;
    ASSERT_EQ(Icon().GenaricURL, Link(0, Icon().shownGame()));
  }
  // 1 for 4 s, 2 for 4 s, 3 skipped after 0.2 s, 4 for 4 s, 5 skipped after 0.2 s, then 1 again.
  const Change expected[] = {{0.0, 1}, {4.0, 2}, {8.2, 4}, {12.4, 1}};
  ASSERT_EQ(changes.size(), std::size(expected));
  for (size_t i = 0; i < changes.size(); ++i) {
    EXPECT_EQ(changes[i].game, expected[i].game);
    EXPECT_NEAR(changes[i].at, expected[i].at, 1.5 * kPromoDt) << "change " << i;
  }

  // Pressed: the link of the game on show; disabled: everything stops and hides.
  Icon().ShowGame();
  EXPECT_EQ(opened, std::vector<std::string>{Opened(Link(0, 1))});
  IconHolder().SetActive(false);
  EXPECT_FALSE(Icon().IsInvoking());
  EXPECT_FALSE(Icon().IconObject->activeSelf());
  EXPECT_FALSE(Icon().label->activeSelf());
}

TEST_F(FeedTest, TheFeedsOwnRotationTurnsThroughThreeGamesWhateverHasArrived) {
  ServeFeeds({});
  LoadFeeds();
  ASSERT_TRUE(RunUntil([&] { return Feed(0).Game1UrlWithoutInternet == Link(0, 1); }));
  JsonParsing& feed = Feed(0);
  feed.showIcons();
  EXPECT_TRUE(feed.IconObject->activeSelf());
  RunSeconds(0.5);  // looks half-way through each game's turn
  for (int game : {1, 2, 3, 1}) {
    EXPECT_EQ(feed.GenaricURL, Link(0, game));
    for (size_t i = 0; i < feed.GameImageArray.size(); ++i)
      EXPECT_EQ(feed.GameImageArray[i]->gameObject().activeSelf(), static_cast<int>(i) == game - 1) << game;
    RunSeconds(JsonParsing::kRotationSeconds);
  }
  feed.ShowGame();
  EXPECT_EQ(opened, std::vector<std::string>{Opened(Link(0, 2))});
  feed.HideIcons();
  EXPECT_FALSE(feed.IconObject->activeSelf());
}

TEST_F(FeedTest, IconStaysAsTheSceneLeftItWithTheSwitchClearedOrOffline) {
  ServeFeeds({1, 2, 3, 4, 5});
  LoadFeeds(0, /*customNativeAds=*/false);
  ASSERT_TRUE(PicturesArrived(5));
  auto expectUntouched = [&](const char* why) {
    Icon().label->SetActive(true);  // as a scene might leave it
    IconHolder().SetActive(true);
    RunSeconds(5.0);
    EXPECT_FALSE(Icon().IconObject->activeSelf()) << why;
    EXPECT_TRUE(Icon().label->activeSelf()) << why;
    EXPECT_FALSE(Icon().IsInvoking()) << why;
    EXPECT_EQ(Icon().shownGame(), 0) << why;
    IconHolder().SetActive(false);
  };
  expectUntouched("switch cleared");
  Facade().showCustomNativeAdsFlag = true;
  SetOnline(false);
  expectUntouched("offline");
}

TEST_F(FeedTest, TheGameplayPanelFollowsTheSwitchEachTimeItIsEnabled) {
  ServeFeeds({});
  Serve("l1/g1.png", Png(64));
  LoadFeeds();
  ASSERT_TRUE(RunUntil([&] { return Feed(1).HasPicture(0) && Feed(1).Game1UrlWithoutInternet == Link(1, 1); }));
  // A play screen's panel as the HUD carries it: the switcher, and the icon of list 1 inside.
  auto playScreen = [](const std::string& name) {
    Json icon = {
        {"template", "CrossPromoIcon"},
        {"overrides",
         Json::array(
             {Json{{"path", ""}, {"type", "CustomNativeAdAutoLoader"}, {"fields", {{"customPrmotionalListNo", 1}}}}})}};
    Json switcher = {{"type", "ShouldGamePlayNativeBeShown"},
                     {"fields", {{"customGamePlayNativePanel", name + "/Panel"}}}};
    Json panel = {{"name", "Panel"}, {"active", false}, {"children", Json::array({icon})}};
    return Json{{"objects", Json::array({Json{{"name", name},
                                              {"components", Json::array({Json{{"type", "Canvas"}}, switcher})},
                                              {"children", Json::array({panel})}}})}};
  };
  for (bool on : {false, true}) {
    SCOPED_TRACE(on ? "switch set" : "switch cleared");
    Facade().showCustomNativeAdsFlag = on;
    const std::string name = on ? "PlayOn" : "PlayOff";
    ASSERT_TRUE(engine.scenes().LoadSceneFromJson(name, playScreen(name), LoadSceneMode::Additive));
    Frame();
    ShouldGamePlayNativeBeShown* switcher = nullptr;
    for (ShouldGamePlayNativeBeShown* s : engine.FindObjectsOfType<ShouldGamePlayNativeBeShown>())
      if (s->name() == name) switcher = s;
    ASSERT_NE(switcher, nullptr);
    GameObject& panel = *switcher->customGamePlayNativePanel;
    EXPECT_EQ(panel.activeSelf(), on);
    auto* icon = panel.GetComponentInChildren<CustomNativeAdAutoLoader>(true);
    EXPECT_EQ(icon->shownGame(), on ? 1 : 0);
    EXPECT_EQ(icon->GenaricURL, on ? Link(1, 1) : "");
    switcher->HideIcons();
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_FALSE(icon->IsInvoking());
  }
}

TEST_F(FeedTest, FullPanelPollsEverySecondUntilPicturesOneToFourArriveAndRatesFromTheSeed) {
  ServeJson("l0/links.json", LinksDocument(0));
  ServeJson("l0/names.json", NamesDocument(0));
  for (int g = 1; g <= 4; ++g) Hold("l0/g" + std::to_string(g) + ".png", Png(64));
  // Picture 5 never comes; the panel does not wait for it.
  LoadFeeds();
  RunSeconds(0.2);
  engine.random().seed(2024);
  Hub()->ShowCustomNativePanel(0);
  CustomNativeAdvanceAdAutoLoader& panel = Panel();
  ASSERT_TRUE(panel.isActiveAndEnabled());
  for (int second = 0; second < 3; ++second) {
    RunSeconds(1.0);
    EXPECT_TRUE(panel.polling()) << second;
    EXPECT_FALSE(panel.GameImageArray[0]->gameObject().activeSelf());
  }
  for (int g = 1; g <= 4; ++g) Release("l0/g" + std::to_string(g) + ".png");
  ASSERT_TRUE(RunUntil([&] { return !panel.polling(); }, static_cast<int>(3.0 / kPromoDt)));
  EXPECT_FALSE(Feed(0).HasPicture(4));
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(panel.GameImageArray[i]->gameObject().activeSelf()) << i;
  RunSeconds(2.0);
  EXPECT_FALSE(panel.polling());

  // The four ratings are the next four draws of the game's random source, each within 0.83..1.
  std::mt19937_64 expected(2024);
  std::vector<float> want, got;
  for (int i = 0; i < 4; ++i)
    want.push_back(std::lerp(RatingPngSetter::kLeastFill, RatingPngSetter::kGreatestFill,
                             static_cast<float>(static_cast<double>(expected() >> 11) / 9007199254740991.0)));
  for (RatingPngSetter* rating : engine.FindObjectsOfType<RatingPngSetter>()) {
    got.push_back(rating->ratingImage->fillAmount);
    EXPECT_GE(got.back(), 0.83f);
    EXPECT_LE(got.back(), 1.0f);
  }
  std::sort(want.begin(), want.end());
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, want);

  // Closed, it stops; ids 0 to 3 open games 1 to 4 and any other id nothing.
  for (int id : {0, 1, 2, 3, 4, -1}) panel.ShowGameWithId(id);
  EXPECT_EQ(opened,
            (std::vector<std::string>{Opened(Link(0, 1)), Opened(Link(0, 2)), Opened(Link(0, 3)), Opened(Link(0, 4))}));
}

TEST_F(FeedTest, PanelsKeepTheLinksTheyCopiedUntilTheyCopyAgain) {
  Hold("l0/links.json", LinksDocument(0).dump(), "application/json");
  ServeFeeds({1, 2, 3, 4, 5});
  LoadFeeds();
  ASSERT_TRUE(PicturesArrived(5));
  const std::string sceneLink = Feed(0).Game1UrlWithoutInternet;
  Hub()->ShowCustomNativePanel(0);
  IconHolder().SetActive(true);
  RunSeconds(1.5);  // the panel's one look at the feed, which finds every picture there
  ASSERT_FALSE(Panel().polling());
  Release("l0/links.json");
  ASSERT_TRUE(RunUntil([&] { return Feed(0).Game1UrlWithoutInternet == Link(0, 1); }));
  // Every picture is there: no poll and no rotation step copies again.
  RunSeconds(9.0);
  EXPECT_EQ(Panel().Game1UrlWithoutInternet, sceneLink);
  EXPECT_EQ(Icon().Game1UrlWithoutInternet, sceneLink);
  Panel().gameObject().SetActive(false);
  Hub()->ShowCustomNativePanel(0);
  IconHolder().SetActive(false);
  IconHolder().SetActive(true);
  EXPECT_EQ(Panel().Game1UrlWithoutInternet, Link(0, 1));
  EXPECT_EQ(Icon().Game1UrlWithoutInternet, Link(0, 1));
}

TEST_F(FeedTest, ListNumbersOtherThanZeroAndOneKeepTheListInUse) {
  ServeFeeds({});
  LoadFeeds(/*iconList=*/1);
  ASSERT_TRUE(RunUntil(
      [&] { return Feed(1).Game1UrlWithoutInternet == Link(1, 1) && Feed(0).Game1UrlWithoutInternet == Link(0, 1); }));
  IconHolder().SetActive(true);
  EXPECT_EQ(Icon().listNoToGo, 1);
  IconHolder().SetActive(false);
  Icon().customPrmotionalListNo = 7;
  IconHolder().SetActive(true);
  EXPECT_EQ(Icon().listNoToGo, 1);
  EXPECT_EQ(Icon().Game1UrlWithoutInternet, Link(1, 1));
  // The icon asks the hub for the full panel of the number it holds; the panel keeps list 0.
  Icon().CustomNativeIconClicked();
  EXPECT_EQ(Panel().listNoToGo, 0);
  EXPECT_EQ(Panel().Game1UrlWithoutInternet, Link(0, 1));
}

TEST_F(FeedTest, HostileLinksAreRefusedAndLoggedAndThePanelGoesOn) {
  const std::string hostile[] = {"file:///etc/passwd", "javascript:alert(1)", "https://x.example/$(reboot)",
                                 "https://x.example/" + std::string(5000, 'a')};
  ServeJson(
      "l0/links.json",
      Json{{"Gameurl1", hostile[0]}, {"Gameurl2", hostile[1]}, {"Gameurl3", hostile[2]}, {"Gameurl4", hostile[3]}});
  for (int g = 1; g <= 5; ++g) Serve("l0/g" + std::to_string(g) + ".png", Png(64));
  LoadFeeds();
  ASSERT_TRUE(RunUntil([&] { return Feed(0).Game1UrlWithoutInternet == hostile[0] && Feed(0).HasPicture(4); }));
  Hub()->ShowCustomNativePanel(0);
  IconHolder().SetActive(true);
  for (int id = 0; id < 4; ++id) {
    LogCapture log;
    Panel().ShowGameWithId(id);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "refused")) << id;
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "game " + std::to_string(id + 1))) << id;
  }
  Icon().ShowGame();
  EXPECT_TRUE(opened.empty());
  RunSeconds(5.0);
  EXPECT_TRUE(Panel().IconObject->activeInHierarchy());
  EXPECT_EQ(Icon().shownGame(), 2);
}

}  // namespace
}  // namespace tw::test
