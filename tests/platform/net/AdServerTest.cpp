/*
 * Runs an ad server on top of a local HTTP server and questions it through a real web client, so
 * routing, settings and picture drawing are tested end to end. Ask builds a request path, and Get
 * sends it and pumps the client until the answer arrives. Tests change settings directly on the ad
 * server object between requests and read the effect from the status, the JSON or the decoded
 * picture.
 */
#include "platform/net/AdServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>

#include "platform/net/DevServer.h"
#include "platform/net/WebClient.h"

namespace tw {
namespace {

using namespace std::chrono_literals;

// A DevServer with the ad server on it, asked through a real WebClient.
class AdServerTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(server.Start()); }
  // The server's threads run the ad server's handlers: they stop before the ad server goes.
  void TearDown() override { server.Stop(); }

  // Turns the asynchronous request into a blocking one: callbacks run inside DeliverCompleted, on
  // this thread. The handle must stay in a variable, because dropping it cancels the request.
  WebResult Get(const std::string& pathAndQuery, bool texture = false) {
    std::optional<WebResult> result;
    auto onDone = [&](const WebResult& r) { result = r; };
    auto handle = texture ? client.GetTexture(server.Url(pathAndQuery), onDone)
                          : client.GetText(server.Url(pathAndQuery), onDone);
    for (int i = 0; i < 5000 && !result; ++i) {
      client.DeliverCompleted();
      std::this_thread::sleep_for(1ms);
    }
    // ASSERT_TRUE cannot be used in a function that returns a value, so a timeout records a
    // failure and the caller gets a default WebResult.
    EXPECT_TRUE(result) << "no answer for " << pathAndQuery;
    return result.value_or(WebResult{});
  }
  // `extra` is appended as it stands, so it has to begin with "&", as in "&test=1".
  static std::string Ask(const std::string& format, int n, const std::string& extra = "") {
    return std::string(AdServer::kServePath) + "?network=max&format=" + format +
           "&unit=" + AdServer::UnitDigest("unit-1") + "&n=" + std::to_string(n) + "&w=300&h=250" + extra;
  }

  // The ad server is built on `server`, so `server` is declared first; destruction runs in
  // reverse, the client going first.
  DevServer server{TIDEWATER_CONTENT_DIR "/server"};
  AdServer ads{server, 7};
  WebClient client;
};

TEST_F(AdServerTest, AnAdNamesItsCreativeWhichIsDrawnAtTheAskedSize) {
  const WebResult answer = Get(Ask("interstitial", 1, "&test=1"));
  ASSERT_TRUE(answer.Ok()) << answer.error;
  const nlohmann::json ad = nlohmann::json::parse(answer.text);
  EXPECT_EQ(ad["advertiser"], "Test Ad");
  EXPECT_EQ(ad["revenueMicros"], AdServer::DefaultRevenueMicros("interstitial"));
  EXPECT_EQ(ad["currency"], "USD");
  EXPECT_FALSE(ad["network"].get<std::string>().empty());
  EXPECT_FALSE(ad["clickUrl"].get<std::string>().empty());

  const std::string url = ad["creativeUrl"];
  // Get puts the server's address in front again, so only the part from "/ads/" on is passed.
  const WebResult picture = Get(url.substr(url.find("/ads/")), true);
  ASSERT_TRUE(picture.Ok()) << picture.error;
  EXPECT_EQ(picture.image.width, 300);
  EXPECT_EQ(picture.image.height, 250);
  EXPECT_EQ(ads.creativeCount(), 1);
  // The configuration document beside it is still served.
  EXPECT_TRUE(Get("/ads/config.json").Ok());
}

TEST_F(AdServerTest, SettingsApplyPerFormatAndFillsAreDrawnFromTheSeed) {
  AdServerSettings failing;
  failing.failureStatus = 500;
  ads.SetFormatSettings("banner", failing);
  EXPECT_EQ(Get(Ask("banner", 1)).httpStatus, 500);
  EXPECT_EQ(Get(Ask("interstitial", 1)).httpStatus, 200);
  // One network's format goes before the format's own; the other network keeps the format's.
  AdServerSettings noFill;
  noFill.failureStatus = 204;
  ads.SetFormatSettings("max/banner", noFill);
  EXPECT_EQ(Get(Ask("banner", 1)).httpStatus, 204);
  EXPECT_EQ(ads.SettingsFor("banner", "admob").failureStatus, 500);
  // Removes both the "banner" and the "max/banner" entry, so banners fill again.
  ads.ClearFormatSettings();
  EXPECT_EQ(Get(Ask("banner", 2)).httpStatus, 200);
  EXPECT_EQ(Get(Ask("nonsense", 1)).httpStatus, 400);

  AdServerSettings half;
  half.fillRate = 0.5;
  ads.SetSettings(half);
  DevServer otherServer{TIDEWATER_CONTENT_DIR "/server"};
  // Same seed and settings as `ads`, but without the requests `ads` has already answered. Equal
  // strings therefore also show that those earlier requests do not shift the draws.
  AdServer other{otherServer, 7};
  other.SetSettings(half);
  ASSERT_TRUE(otherServer.Start());
  std::string answers, again;
  for (int n = 1; n <= 60; ++n) {
    answers += Get(Ask("rewarded", n)).httpStatus == 200 ? 'F' : '-';
    std::optional<WebResult> result;
    auto handle = client.GetText(otherServer.Url(Ask("rewarded", n)), [&](const WebResult& r) { result = r; });
    while (!result) {
      client.DeliverCompleted();
      std::this_thread::sleep_for(1ms);
    }
    again += result->httpStatus == 200 ? 'F' : '-';
  }
  // `other` is destroyed before `otherServer`, so the threads that run its handlers have to stop
  // here.
  otherServer.Stop();
  EXPECT_EQ(answers, again);
  const auto fills = std::count(answers.begin(), answers.end(), 'F');
  // At a rate of 0.5, 60 requests should give about 30 fills; the bounds allow 16 to 44.
  EXPECT_GT(fills, 15);
  EXPECT_LT(fills, 45);
}

TEST_F(AdServerTest, LatencyHoldsTheAnswerBack) {
  AdServerSettings slow;
  slow.latencyMs = 150;
  ads.SetSettings(slow);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(Get(Ask("banner", 1)).Ok());
  // Only the lower bound is checked, since an upper one would depend on how busy the machine is.
  EXPECT_GE(std::chrono::steady_clock::now() - start, 150ms);
}

}  // namespace
}  // namespace tw
