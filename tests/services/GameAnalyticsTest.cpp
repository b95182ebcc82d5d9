/*
 * Follows analytics events from the game's two controllers into AnalyticsRecord, which numbers
 * them, keeps them in memory and appends them to a file of JSON lines. Tests of the controllers
 * load a small scene and run a frame before asking for the instances; tests of the record write to
 * it directly. The data folder setting is written before the record is first fetched from its
 * engine. The remaining tests cover the bounds of a long run, a folder that cannot be written, and
 * the automation command that queries the record.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/automation/AutomationServer.h"
#include "platform/log/Log.h"
#include "platform/sdk/analytics/AnalyticsRecord.h"
#include "services/ByteBrewManager.h"
#include "services/GameAnalyticsController.h"
#include "tests/support/TempFolder.h"

namespace tw {
namespace {

constexpr double kDt = 1.0 / 60.0;

// One object carrying both analytics components; the name lets a test tell the objects of two
// loaded scenes apart. Json::array is spelled out because a braced list with a single element may
// otherwise be taken as that element instead of an array.
Json Scene(const std::string& objectName) {
  return Json{{"objects", Json::array({Json{{"name", objectName},
                                            {"components", Json::array({Json{{"type", "GameAnalyticsController"}},
                                                                        Json{{"type", "ByteBrewManager"}}})}}})}};
}

// A file that is missing or cannot be opened gives an empty list, so callers assert the line count
// before they index.
std::vector<std::string> ReadLines(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(GameAnalyticsTest, LevelSevenStartIsOneProgressionEventWithThreeParts) {
  Engine engine;
  engine.scenes().LoadSceneFromJson("GamePlay", Scene("Analytics"));
  engine.Frame(kDt);
  ASSERT_NE(GameAnalyticsController::Instance(), nullptr);
  // Marks the position after start-up, so the queries below see only events recorded from here on.
  const int64_t before = AnalyticsRecord::Of(engine).lastSeq();

  // The arguments are mode, environment and level in that order: (0, 0, 7) becomes ModeNo0,
  // EnvironmentNo0 and LevelNo7.
  GameAnalyticsController::Instance()->LevelStartEvent(0, 0, 7);

  auto events = AnalyticsRecord::Of(engine).Query("GameAnalytics", before);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].name, "progression");
  EXPECT_EQ(events[0].params["status"], "Start");
  EXPECT_EQ(events[0].params["progression01"], "ModeNo0");
  EXPECT_EQ(events[0].params["progression02"], "EnvironmentNo0");
  EXPECT_EQ(events[0].params["progression03"], "LevelNo7");

  GameAnalyticsController::Instance()->LevelCompleteEvent(0, 1, 12);
  GameAnalyticsController::Instance()->LevelFailEvent(2, 0, 3);
  // Queried again from the same mark, so the start event stays at index 0 and the two new events
  // follow at 1 and 2.
  events = AnalyticsRecord::Of(engine).Query("GameAnalytics", before);
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[1].params["status"], "Complete");
  EXPECT_EQ(events[1].params["progression02"], "EnvironmentNo1");
  EXPECT_EQ(events[1].params["progression03"], "LevelNo12");
  EXPECT_EQ(events[2].params["status"], "Fail");
  EXPECT_EQ(events[2].params["progression01"], "ModeNo2");
}

TEST(GameAnalyticsTest, ANewerControllerBecomesTheInstanceAndTheOlderKeepsRunning) {
  Engine engine;
  engine.scenes().LoadSceneFromJson("First", Scene("FirstAnalytics"));
  engine.Frame(kDt);
  GameAnalyticsController* first = GameAnalyticsController::Instance();
  ASSERT_NE(first, nullptr);

  engine.scenes().LoadSceneFromJson("Second", Scene("SecondAnalytics"));
  // The new controller has taken over as the instance by the end of this frame.
  engine.Frame(kDt);
  GameAnalyticsController* second = GameAnalyticsController::Instance();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  // Both survived the replacing load: the first one was not destroyed.
  EXPECT_NE(engine.Find("FirstAnalytics"), nullptr);
  EXPECT_TRUE(first->IsAlive());
  // Sent through the older pointer on purpose: a controller that is no longer the instance must
  // still reach the record.
  first->SendCustomEvent("still_here");
  EXPECT_EQ(AnalyticsRecord::Of(engine).Query("GameAnalytics").back().name, "still_here");
}

TEST(GameAnalyticsTest, DesignAndCustomEventsCarryTheirFieldsAndByteBrewStartsOnce) {
  Engine engine;
  engine.scenes().LoadSceneFromJson("GamePlay", Scene("Analytics"));
  engine.Frame(kDt);
  auto* ga = GameAnalyticsController::Instance();
  auto* bb = ByteBrewManager::Instance();
  ASSERT_NE(ga, nullptr);
  ASSERT_NE(bb, nullptr);

  ga->SendCustomEvent("ad_impression", Json{{"value", 0.0012}, {"currency", "USD"}});
  ga->SendCustomEvent("Session_1");
  // ByteBrew gets its values as strings, so the number is passed as text here, unlike in the
  // GameAnalytics call above.
  bb->SendCustomEvent("ad_impression", {{"value", "0.0012"}, {"currency", "USD"}});
  bb->SendCustomEvent("Session_1");

  auto ga_events = AnalyticsRecord::Of(engine).Query("GameAnalytics");
  ASSERT_EQ(ga_events.size(), 2u);
  // GameAnalytics nests the caller's data under "fields" and keeps 0.0012 a number. Without data
  // the key is left out altogether, as the second event shows.
  EXPECT_EQ(ga_events[0].params["fields"]["value"], 0.0012);
  EXPECT_FALSE(ga_events[0].params.contains("mergeFields"));
  EXPECT_FALSE(ga_events[1].params.contains("fields"));

  auto bb_events = AnalyticsRecord::Of(engine).Query("ByteBrew");
  // Two events were sent; the third is the "initialize" recorded at start, which comes first and
  // appears once.
  ASSERT_EQ(bb_events.size(), 3u);
  EXPECT_EQ(bb_events[0].name, "initialize");
  // ByteBrew's parameters are the caller's pairs themselves, with no nesting, and an event without
  // any has an empty object rather than null.
  EXPECT_EQ(bb_events[1].params, (Json{{"value", "0.0012"}, {"currency", "USD"}}));
  EXPECT_EQ(bb_events[2].params, Json::object());
}

TEST(GameAnalyticsTest, RecordKeepsMemoryAndAppendsJsonLinesInTheDataFolder) {
  test::TempFolder dir;
  const auto dataDir = dir.Path() / "fresh" / "profile";  // not there yet
  {
    Engine engine;
    // Has to come before the first AnalyticsRecord::Of, because that is where this engine's record
    // is first used.
    engine.settings().Set("runtime.dataDir", dataDir.string());
    auto& record = AnalyticsRecord::Of(engine);
    EXPECT_EQ(record.Record("GameAnalytics", "progression", {{"status", "Start"}}), 1);
    EXPECT_EQ(record.Record("ByteBrew", "Session_1"), 2);
    EXPECT_EQ(record.Record("Firebase", "level_end", Json(5)), 3);

    EXPECT_EQ(record.Query().size(), 3u);
    EXPECT_EQ(record.Query("ByteBrew").size(), 1u);
    // The second argument is exclusive: after 1 come events 2 and 3, and after 3 there is nothing.
    ASSERT_EQ(record.Query("", 1).size(), 2u);
    EXPECT_EQ(record.Query("", 1)[0].seq, 2);
    EXPECT_TRUE(record.Query("", 3).empty());
    // Parameters that are not an object are wrapped, so the bare 5 recorded above is stored as
    // {"value": 5}.
    EXPECT_EQ(record.events()[2].params, (Json{{"value", 5}}));

    // Read while the engine is still alive, so lines must reach the disk without waiting for
    // shutdown.
    auto lines = ReadLines(dataDir / AnalyticsRecord::kFileName);
    ASSERT_EQ(lines.size(), 3u);
    for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(Json::parse(lines[i]), record.events()[i].ToJson());
  }
  // A later session appends to the same file.
  Engine engine;
  engine.settings().Set("runtime.dataDir", dataDir.string());
  AnalyticsRecord::Of(engine).Record("ByteBrew", "Session_2");
  auto lines = ReadLines(dataDir / AnalyticsRecord::kFileName);
  // Three lines from the first engine plus one from this one; a file truncated on opening would
  // hold just one.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(Json::parse(lines[3])["name"], "Session_2");
}

// A long run (thousands of levels) keeps a bounded record: the newest events in memory, and on
// disk the current file and one rotated before it.
TEST(GameAnalyticsTest, ALongRunKeepsTheRecordWithinItsBounds) {
  test::TempFolder dir;
  Engine engine;
  engine.settings().Set("runtime.dataDir", dir.Path().string());
  auto& record = AnalyticsRecord::Of(engine);
  // Makes each stored line a little longer than 1000 bytes, which lets the event count be worked
  // out from the file limit.
  const std::string padding(1000, 'p');
  // Enough to write more than twice the file limit, so even the rotated file has to be replaced.
  // With a limit of 1,000,000 bytes, for example, this would be 1000 * 2 + 500 = 2500 events.
  const int count = static_cast<int>(AnalyticsRecord::kMaxFileBytes / 1000) * 2 + 500;
  for (int i = 1; i <= count; ++i) record.Record("ByteBrew", "Level_" + std::to_string(i), {{"pad", padding}});
  EXPECT_EQ(record.events().size(), std::min<size_t>(count, AnalyticsRecord::kMaxEvents));
  // Sequence numbers go on counting when old events are dropped from memory, so the last one
  // equals the number recorded.
  EXPECT_EQ(record.events().back().seq, count);
  EXPECT_EQ(record.lastSeq(), count);
  const auto current = dir.Path() / AnalyticsRecord::kFileName;
  const auto rotated = dir.Path() / (std::string(AnalyticsRecord::kFileName) + ".1");
  ASSERT_TRUE(std::filesystem::exists(rotated));
  // The 2000 bytes leave room for a line of just over 1000 bytes that carries the file past its
  // limit.
  EXPECT_LE(std::filesystem::file_size(current), AnalyticsRecord::kMaxFileBytes + 2000);
  EXPECT_LE(std::filesystem::file_size(rotated), AnalyticsRecord::kMaxFileBytes + 2000);
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / (std::string(AnalyticsRecord::kFileName) + ".2")));
  // The newest event is the last line of the current file.
  auto lines = ReadLines(current);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(Json::parse(lines.back())["seq"], count);
}

TEST(GameAnalyticsTest, UnwritableDataFolderKeepsMemoryAndLogsOnce) {
  test::TempFolder dir;
  const auto blocker = dir.Path() / "file";
  // The temporary stream closes at the end of this statement, so a regular file stands where the
  // data folder should be before the engine starts.
  std::ofstream(blocker) << "not a folder";
  Engine engine;
  engine.settings().Set("runtime.dataDir", blocker.string());
  LogCapture log;
  auto& record = AnalyticsRecord::Of(engine);
  record.Record("ByteBrew", "a");
  record.Record("ByteBrew", "b");
  EXPECT_EQ(record.events().size(), 2u);
  // Two records but one error: the failure is reported the first time and does not flood the log.
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "analytics"));
}

TEST(GameAnalyticsTest, AutomationCommandFiltersByServiceAndSequence) {
  Engine engine;
  FrameDriver driver(engine, kDt);
  AutomationServer server(engine, driver);
  auto& record = AnalyticsRecord::Of(engine);
  record.Record("GameAnalytics", "progression");
  record.Record("ByteBrew", "x");
  record.Record("GameAnalytics", "design");

  Json all = server.Handle(Json{{"id", 1}, {"cmd", "analytics"}});
  ASSERT_TRUE(all["ok"].get<bool>()) << all.dump();
  EXPECT_EQ(all["result"]["events"].size(), 3u);
  EXPECT_EQ(all["result"]["last"], 3);

  // Both filters apply together: "since" 1 drops the first event, the service drops "x", and only
  // "design" with sequence 3 is left.
  Json some = server.Handle(Json{{"id", 2}, {"cmd", "analytics"}, {"service", "GameAnalytics"}, {"since", 1}});
  ASSERT_TRUE(some["ok"].get<bool>());
  ASSERT_EQ(some["result"]["events"].size(), 1u);
  EXPECT_EQ(some["result"]["events"][0]["name"], "design");

  // A "since" that is not a number is answered with ok false; the exception, if one arises, must
  // not leave Handle.
  Json bad = server.Handle(Json{{"id", 3}, {"cmd", "analytics"}, {"since", "soon"}});
  EXPECT_FALSE(bad["ok"].get<bool>());
}

}  // namespace
}  // namespace tw
