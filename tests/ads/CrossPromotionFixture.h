#pragma once
// The cross-promotion as the game ships it (the CrossPromotion and CrossPromoIcon templates, built
// by the real scene loader) over a real server on 127.0.0.1 playing the maker's promo/ folder: its
// files come from a temporary folder, and any path can be held back until the test lets it go or
// answered by a broken server. Links the panels open are recorded, not launched.

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ads/ChartboostManager.h"
#include "ads/CustomCrossPromotionalReferenceContainer.h"
#include "ads/CustomNativeAdAutoLoader.h"
#include "ads/CustomNativeAdvanceAdAutoLoader.h"
#include "ads/JsonParsing.h"
#include "ads/ShowAdsController.h"
#include "platform/device/Application.h"
#include "platform/log/Log.h"
#include "platform/net/DevServer.h"
#include "platform/net/WebService.h"
#include "tests/platform/net/TestImages.h"
#include "tests/support/TempFolder.h"

namespace tw::test {

constexpr double kPromoDt = 1.0 / 60.0;
constexpr const char* kPromoStoreId = "com.test.boats";

// What the launcher is handed for a store link (market links open as their store web page).
inline std::string Opened(const std::string& link) { return Application::DesktopUrlFor(link).value_or("refused"); }

// A real PNG of `size` x `size` pixels.
inline std::string Png(int size) { return EncodePng(size, size, PatternPixels(size, size)); }

// A well-formed PNG header claiming 10,000 x 10,000 pixels, followed by the rest of a tiny picture.
inline std::string HugeHeaderPng() {
  std::string png = Png(2);
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) png[at + i] = static_cast<char>((v >> (24 - 8 * i)) & 0xff);
  };
  put32(16, 10000);  // IHDR width
  put32(20, 10000);  // IHDR height
  uint32_t crc = 0xffffffffu;
  for (size_t i = 12; i < 29; ++i) {  // chunk type and data
    crc ^= static_cast<uint8_t>(png[i]);
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
  }
  put32(29, ~crc);
  return png;
}

class CrossPromotionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.Start());
    Settings& s = engine.settings();
    s.Set("server.selfHost", false);
    s.Set("net.reachable", true);
    s.Set("app.storeId", kPromoStoreId);
    s.Set("app.developerPage", "https://play.google.com/store/apps/developer?id=Test+Maker");
    s.Set("server.crossPromoBaseUrl", server.Url("/promo/"));
    // The hub opens eight connections at once; on a busy machine the server's short listen queue
    // can drop one, whose retry comes a second later, so connecting may take over a second. The
    // low-speed bound stays the client's own (longer than the request's), so a held answer waits
    // for its release however slowly the machine runs the frames in between.
    s.Set("net.connectTimeoutMs", 5000);
    s.Set("net.requestTimeoutMs", 6000);
    Application::SetLauncher([this](const std::vector<std::string>& argv) {
      if (onLaunch) onLaunch();
      opened.push_back(argv.back());
      return true;
    });
  }
  void TearDown() override {
    released = true;
    Application::SetLauncher(nullptr);
  }

  // --- the server ---
  // Serves `contents` at promo/`path`.
  void Serve(const std::string& path, const std::string& contents) { folder.Write("promo/" + path, contents); }
  void ServeJson(const std::string& path, const Json& document) { Serve(path, document.dump()); }
  // Answers promo/`path` with `contents` only once Release(path) has been called (or the test
  // ends); until then the request stays open and sends nothing.
  void Hold(const std::string& path, std::string contents, std::string type = "image/png") {
    {
      std::lock_guard lock(mutex);
      held[path] = false;
    }
    server.Handle("/promo/" + path, [this, path, contents, type](const httplib::Request&, httplib::Response& res) {
      // Bounded so that a broken test cannot hold the server's shutdown for long.
      for (int i = 0; i < 1000 && !released && !IsReleased(path); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      res.set_content(contents, type);
    });
  }
  void Release(const std::string& path) {
    std::lock_guard lock(mutex);
    held[path] = true;
  }
  bool IsReleased(const std::string& path) {
    std::lock_guard lock(mutex);
    return held[path];
  }
  // Answers promo/`path` with an HTML page under status 200.
  void ServeHtml(const std::string& path) {
    server.Handle("/promo/" + path, [](const httplib::Request&, httplib::Response& res) {
      res.set_content("<!doctype html><html><body>Not a picture</body></html>", "text/html");
    });
  }

  // --- the game ---
  // Loads the services, the hub (with `hubOverrides` on the template, as a scene would) and an
  // icon of list `iconList` whose holder is inactive until the test enables it.
  void Load(Json hubOverrides = Json::array(), int iconList = 0, bool customNativeAds = true) {
    Json services = {
        {"name", "Services"},
        {"components",
         Json::array(
             {Json{{"type", "TarnisDebugExtensions"}, {"fields", {{"onlyDebugInEditorMode", false}}}},
              Json{{"type", "ShowAdsController"}, {"fields", {{"showCustomNativeAdsFlag", customNativeAds}}}}})}};
    Json hub = {{"template", "CrossPromotion"}, {"name", "CrossPromotion"}, {"overrides", hubOverrides}};
    Json icon = {{"template", "CrossPromoIcon"},
                 {"name", "CrossPromoIcon"},
                 {"overrides", Json::array({Json{{"path", ""},
                                                 {"type", "CustomNativeAdAutoLoader"},
                                                 {"fields", {{"customPrmotionalListNo", iconList}}}}})}};
    Json holder = {{"name", "IconHolder"},
                   {"active", false},
                   {"components", Json::array({Json{{"type", "Canvas"}}})},
                   {"children", Json::array({icon})}};
    ASSERT_TRUE(engine.scenes().LoadSceneFromJson("Menu", Json{{"objects", Json::array({services, hub, holder})}}));
    ASSERT_NE(Hub(), nullptr);
  }
  // An override of one feed's JsonParsing fields.
  static Json FeedOverride(int list, Json fields) {
    return Json{{"path", "Feed" + std::to_string(list)}, {"type", "JsonParsing"}, {"fields", std::move(fields)}};
  }
  static Json ManagerOverride(int list, Json fields) {
    return Json{
        {"path", "Interstitial" + std::to_string(list)}, {"type", "ChartboostManager"}, {"fields", std::move(fields)}};
  }

  CustomCrossPromotionalReferenceContainer* Hub() { return CustomCrossPromotionalReferenceContainer::Instance(); }
  JsonParsing& Feed(int list) { return *Hub()->jsonParsersArray.at(static_cast<size_t>(list)); }
  ChartboostManager& Manager(int list) { return *Hub()->chartboostManagersArray.at(static_cast<size_t>(list)); }
  CustomNativeAdvanceAdAutoLoader& Panel() { return *Hub()->customNativeAdvanceAdAutoLoader; }
  CustomNativeAdAutoLoader& Icon() { return *engine.FindObjectOfType<CustomNativeAdAutoLoader>(true); }
  GameObject& IconHolder() { return Icon().transform().parent()->gameObject(); }
  ShowAdsController& Facade() { return *ShowAdsController::Instance(); }
  void SetOnline(bool online) { engine.GetService<WebService>().reachability().SetOverride(online); }

  void Frame() {
    engine.Frame(kPromoDt);
    // Gives the web worker a moment; nothing here depends on how long it takes.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Frames until `done` holds; the bound keeps a broken download from hanging the run.
  template <class P>
  bool RunUntil(P done, int maxFrames = 6000) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      Frame();
    }
    return done();
  }
  void RunSeconds(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kPromoDt + 0.5); ++i) Frame();
  }
  double Now() const { return Time::GameTime(); }

  // Declared before the server: its threads run the handlers above until it is destroyed.
  std::mutex mutex;
  std::map<std::string, bool> held;  // path -> released
  std::atomic<bool> released{false};
  TempFolder folder;
  DevServer server{folder.Path()};
  std::vector<std::string> opened;  // links handed to the launcher, in order
  std::function<void()> onLaunch;   // runs as a link is handed over
  // Destroyed first: its web client stops before the server does.
  Engine engine{[] {
    EngineOptions options;
    options.contentDir = TIDEWATER_CONTENT_DIR;
    return options;
  }()};
};

}  // namespace tw::test
