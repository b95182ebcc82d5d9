/*
 * Checks how session time and total play time build up over simulated frames, reach the
 * preferences and turn into named ByteBrew milestones. The fixture seeds earlier runs' values,
 * adds the services and runs one frame; its tests then step the engine and read back the stored
 * total and the recorded events. Milestones are set in minutes, while both clocks and the stored
 * total count seconds, despite the key's name.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "ads/ShowAdsController.h"
#include "platform/log/Log.h"
#include "platform/net/WebService.h"
#include "platform/sdk/analytics/AnalyticsRecord.h"
#include "services/AdsAnalyticsController.h"
#include "services/ByteBrewManager.h"
#include "services/SessionAnalyticsManager.h"

namespace tw {
namespace {

constexpr double kDt = 1.0 / 60.0;

class SessionAnalyticsTest : public ::testing::Test {
 protected:
  // The services as the start-up scene has them; `storedCount` and `storedTotal` are earlier runs'.
  SessionAnalyticsManager* Start(int storedCount = 0, int storedTotal = 0) {
    engine.prefs().SetInt("SessionCount", storedCount);
    engine.prefs().SetInt("totalPlayTimeMinutes", storedTotal);
    engine.GetService<WebService>().reachability().SetOverride(true);
    GameObject* services = engine.CreateGameObject("Services");
    services->AddComponent<ShowAdsController>();
    services->AddComponent<ByteBrewManager>();
    services->AddComponent<AdsAnalyticsController>();
    auto* m = services->AddComponent<SessionAnalyticsManager>();
    // Thresholds are in minutes and set before the first frame: {1} falls due at 60 s of session
    // time, {10} at 600 s of total play time.
    m->sessionTimeEvents = {{1}, {3}, {5}, {10}};
    m->playTimeEvents = {{10}, {30}, {60}, {120}};
    // This frame already counts, so a test begins with 1/60 s on the session clock.
    engine.Frame(kDt);
    return m;
  }
  std::vector<std::string> Milestones() {
    std::vector<std::string> names;
    for (const auto& e : AnalyticsRecord::Of(engine).Query("ByteBrew")) {
      if (e.name != "initialize") names.push_back(e.name);
    }
    return names;
  }

  Engine engine;
};

TEST_F(SessionAnalyticsTest, FirstSessionsOneMinuteMilestoneAtSixtyFps) {
  SessionAnalyticsManager* m = Start();
  EXPECT_EQ(m->SessionCount(), 1);
  EXPECT_EQ(engine.prefs().GetInt("SessionCount"), 1);
  size_t sent = 0;
  while (m->currentSessionTime < 62.0f) {
    engine.Frame(kDt);
    size_t now = Milestones().size();
    if (now != sent) {
      // Sent only on ticks inside the 60th second.
      EXPECT_GE(m->currentSessionTime, 60.0f);
      EXPECT_LT(m->currentSessionTime, 61.0f);
      sent = now;
    }
  }
  std::vector<std::string> names = Milestones();
  ASSERT_GE(names.size(), 1u);
  // The milestone may go out twice within its second, so the count is bounded rather than fixed at
  // one.
  EXPECT_LE(names.size(), 2u);
  for (const auto& n : names) EXPECT_EQ(n, "Session_1_Minutes_1");
  // The loop ends just past 62 s, yet 61 is stored: the saved whole seconds trail the running
  // clock.
  EXPECT_EQ(engine.prefs().GetInt("totalPlayTimeMinutes"), 61);
}

TEST_F(SessionAnalyticsTest, LaterSessionCountsOnAndAPassedPlayTimeMilestoneIsNotSentAgain) {
  SessionAnalyticsManager* m = Start(/*storedCount=*/2, /*storedTotal=*/601);
  EXPECT_EQ(m->SessionCount(), 3);
  EXPECT_FLOAT_EQ(m->totalPlayTime, 601.0f + static_cast<float>(kDt));
  // 3660 frames are 61 s: the session passes 60 s while the total goes from 601 to about 662 s,
  // past the 600 s mark and short of the next at 1800 s.
  for (int i = 0; i < 60 * 61; ++i) engine.Frame(kDt);
  std::vector<std::string> names = Milestones();
  ASSERT_FALSE(names.empty());
  for (const auto& n : names) EXPECT_EQ(n, "Session_3_Minutes_1");
  EXPECT_GE(engine.prefs().GetInt("totalPlayTimeMinutes"), 661);
}

TEST_F(SessionAnalyticsTest, PlayTimeMilestoneAcrossSessions) {
  // The total starts 5 s short of 600, and the session lasts only about 7 s, so no session
  // milestone can mix in.
  SessionAnalyticsManager* m = Start(4, 595);
  while (m->totalPlayTime < 602.0f) engine.Frame(kDt);
  std::vector<std::string> names = Milestones();
  ASSERT_FALSE(names.empty());
  for (const auto& n : names) EXPECT_EQ(n, "PlayTime_Minutes_10");
}

TEST_F(SessionAnalyticsTest, APausedMinuteCountsNothing) {
  SessionAnalyticsManager* m = Start(0, 100);
  for (int i = 0; i < 30; ++i) engine.Frame(kDt);
  Time::SetTimeScale(0.0f);
  engine.Frame(kDt);  // the new scale applies from this frame on
  const float session = m->currentSessionTime, total = m->totalPlayTime;
  const int stored = engine.prefs().GetInt("totalPlayTimeMinutes");
  for (int i = 0; i < 60 * 60; ++i) engine.Frame(kDt);
  EXPECT_EQ(m->currentSessionTime, session);
  EXPECT_EQ(m->totalPlayTime, total);
  EXPECT_EQ(engine.prefs().GetInt("totalPlayTimeMinutes"), stored);
}

TEST(SessionAnalyticsStoreTest, DamagedStoredPlayTimeIsHeldInRange) {
  // One value beyond each end of the range. INT32_MAX has no exact float: the nearest is
  // 2147483648, which no longer fits an int32_t when converted back.
  for (int stored : {INT32_MAX, -5}) {
    LogCapture log;
    Engine local;
    local.prefs().SetInt("totalPlayTimeMinutes", stored);
    auto* m = local.CreateGameObject("Services")->AddComponent<SessionAnalyticsManager>();
    for (int i = 0; i < 60; ++i) local.Frame(kDt);
    int now = local.prefs().GetInt("totalPlayTimeMinutes");
    EXPECT_GE(now, 0) << stored;
    EXPECT_LE(now, SessionAnalyticsManager::kMaxTotalPlayTime) << stored;
    EXPECT_GE(m->totalPlayTime, 0.0f);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "stored play time " + std::to_string(stored) + " s is out of range"));
  }
}

TEST_F(SessionAnalyticsTest, OfflineMilestonesAreDropped) {
  SessionAnalyticsManager* m = Start();
  engine.GetService<WebService>().reachability().SetOverride(false);
  while (m->currentSessionTime < 62.0f) engine.Frame(kDt);
  engine.GetService<WebService>().reachability().SetOverride(true);
  // The session is already past 62 s, outside the milestone's second, so an event appearing now
  // would have been queued while offline and sent late.
  for (int i = 0; i < 60; ++i) engine.Frame(kDt);
  EXPECT_TRUE(Milestones().empty());
}

}  // namespace
}  // namespace tw
