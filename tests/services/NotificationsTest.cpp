/*
 * Checks how local notifications are scheduled, delivered and kept between runs, with the wall
 * clock pinned so that delivery times can be compared exactly. The manager registers the channels
 * and clears the old schedule; the reminder caller and the scene's notification components depend
 * on it to get their entries into LocalNotifications, which deals with due entries during frames.
 * Components do their work when a frame runs, so tests set fields, settings and clock first, then
 * call Frame, then look at the schedule. The restart tests let several engines and the list
 * command use one preference folder in turn.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <sstream>

#include "platform/automation/AutomationServer.h"
#include "platform/log/Log.h"
#include "platform/prefs/SqlitePreferenceStore.h"
#include "platform/sdk/notifications/LocalNotifications.h"
#include "services/DailyRetentionCaller.h"
#include "services/NotificationInstance.h"
#include "services/NotificationManager.h"
#include "services/NotificationsCommand.h"
#include "tests/support/TempFolder.h"

namespace tw {
namespace {

constexpr double kDt = 1.0 / 60.0;
constexpr int kOffsetMinutes = 60;  // the test zone: UTC+1

// Local 2027-03-10 14:00:00 at UTC+1.
const CivilTime kStartLocal{2027, 3, 10, 14, 0, 0};

// Turns an instant into a plain count of seconds, so that differences can be compared with
// integers.
int64_t Seconds(WallClock::Instant t) { return WallClock::SecondsOf(t); }

class NotificationsTest : public ::testing::Test {
 protected:
  // Runs before the test body, so the clock is already fixed when the first component is created.
  void SetUp() override { Pin(engine, kStartLocal); }

  static void Pin(Engine& e, const CivilTime& local) {
    WallClock& clock = WallClock::Of(e);
    // The zone must be set before FromLocal, which needs it for the conversion: 14:00 local at +60
    // minutes is pinned as 13:00 UTC.
    clock.SetUtcOffsetMinutes(kOffsetMinutes);
    clock.Pin(clock.FromLocal(local));
  }
  // The services object of the start-up scene, in the given component order.
  static void AddServices(Engine& e, bool retentionFirst = false) {
    GameObject* services = e.CreateGameObject("Services");
    if (retentionFirst) services->AddComponent<DailyRetentionCaller>();
    services->AddComponent<NotificationManager>();
    if (!retentionFirst) services->AddComponent<DailyRetentionCaller>();
  }
  // The vector holds hours, minutes and seconds in x, y and z. Nothing is scheduled by this call
  // itself; the fields are read when the component starts in the next frame, so a test may still
  // change them until then.
  NotificationInstance* AddInstance(TimeToTriggerType type, Vector3 time, NotificationChannel_type channel, int id) {
    auto* n = engine.CreateGameObject("Notification" + std::to_string(id))->AddComponent<NotificationInstance>();
    n->timeToTriggerType = type;
    n->timeInHoursAndMinutesAndSeconds = time;
    n->notificationChannel_Type = channel;
    n->uniqueId = id;
    n->notificationTitle = "Daily reward";
    n->notificationSubtitleText = "Your reward is waiting";
    return n;
  }
  // Returns null when no entry has the id. The pointer leads into the layer's own list, so look
  // the entry up again after a frame or any other change to the schedule.
  const PlatformNotification* Scheduled(int id) {
    for (const auto& n : LocalNotifications::Of(engine).scheduled()) {
      if (n.id == id) return &n;
    }
    return nullptr;
  }

  Engine engine;
};

TEST(NotificationTimeOfDayTest, NextOccurrenceAcrossDayMonthAndYearEnds) {
  // The parts of the time are floats because scene data holds them in a Vector3. In the last row
  // 20.9, 0.7 and 0.9 are cut to 20:00:00, which equals now and therefore still counts as today.
  struct Case {
    CivilTime now;
    float h, m, s;
    CivilTime expected;
  };
  const Case cases[] = {
      {{2027, 6, 5, 19, 59, 59}, 20, 0, 0, {2027, 6, 5, 20, 0, 0}},         // a second early: today
      {{2027, 6, 5, 20, 0, 0}, 20, 0, 0, {2027, 6, 5, 20, 0, 0}},           // exactly now: today
      {{2027, 6, 5, 20, 0, 1}, 20, 0, 0, {2027, 6, 6, 20, 0, 0}},           // a second late: tomorrow
      {{2027, 1, 31, 9, 0, 0}, 8, 30, 0, {2027, 2, 1, 8, 30, 0}},           // end of month
      {{2027, 12, 31, 9, 0, 0}, 8, 30, 0, {2028, 1, 1, 8, 30, 0}},          // end of year
      {{2028, 2, 28, 23, 0, 0}, 8, 30, 0, {2028, 2, 29, 8, 30, 0}},         // leap day
      {{2027, 6, 5, 20, 0, 0}, 20.9f, 0.7f, 0.9f, {2027, 6, 5, 20, 0, 0}},  // parts truncate
  };
  for (const Case& c : cases) {
    // Compared as text so that a failure prints readable dates.
    EXPECT_EQ(NotificationInstance::NextTimeOfDay(c.now, c.h, c.m, c.s).ToString(), c.expected.ToString())
        << "now " << c.now.ToString();
  }
}

TEST_F(NotificationsTest, ManagerRegistersChannelsClearsOldScheduleAndRemindersFollowFromUtcNow) {
  // Left over from an earlier run.
  PlatformNotification old;
  old.id = 42;
  // An hour ahead, so the entry is not yet due and can disappear only by being cancelled.
  old.fireTime = WallClock::Of(engine).Now() + std::chrono::hours(1);
  LocalNotifications::Of(engine).ScheduleNotification(old);

  // The reminder caller comes first in the object, yet starts after the manager.
  AddServices(engine, /*retentionFirst=*/true);
  engine.Frame(kDt);

  LocalNotifications& layer = LocalNotifications::Of(engine);
  ASSERT_TRUE(layer.initialized());
  // Channels are listed in the order of registration; the digits in their ids do not follow it.
  ASSERT_EQ(layer.channels().size(), 3u);
  EXPECT_EQ(layer.channels()[0].id, "game_channel0");
  EXPECT_EQ(layer.channels()[0].name, "Game Alerts");
  EXPECT_EQ(layer.channels()[1].id, "news_channel2");
  EXPECT_EQ(layer.channels()[1].description, "News and Events");
  EXPECT_EQ(layer.channels()[2].id, "reminder_channel1");
  EXPECT_EQ(layer.channels()[2].vibrationPattern, (std::vector<int>{0, 400, 200, 400}));
  EXPECT_FALSE(layer.channels()[2].enableLights);

  EXPECT_EQ(Scheduled(42), nullptr);
  int64_t now = Seconds(WallClock::Of(engine).Now());
  struct Reminder {
    int id;
    int64_t delay;
    const char* body;
  };
  // Delays are seconds from the start: 82800 is 23 hours and 600000 is 6 days, 22 hours and 40
  // minutes. Whoever changes a delay in the caller must change it here too.
  const Reminder reminders[] = {{2, 7200, "You've been away for 2 hours"},
                                {3, 43200, "You've been away for 12 hours"},
                                {4, 82800, "You've been away for 1 day"},
                                {5, 600000, "You've been away for 7 day"}};
  // Exactly the four reminders: the leftover entry is gone, and clearing it did not take any of
  // the new ones along.
  ASSERT_EQ(layer.scheduled().size(), 4u);
  for (const Reminder& r : reminders) {
    const PlatformNotification* n = Scheduled(r.id);
    ASSERT_NE(n, nullptr) << r.id;
    EXPECT_EQ(Seconds(n->fireTime) - now, r.delay);
    // Reminders are marked as UTC times, whereas the scene's own notifications are marked Local.
    EXPECT_EQ(n->fireTimeKind, NotificationClockKind::Utc);
    EXPECT_EQ(n->title, "We miss you!");
    EXPECT_EQ(n->text, r.body);
    EXPECT_EQ(n->group, "reminder_channel1");
    EXPECT_EQ(n->smallIcon, "icon_0");
    EXPECT_EQ(n->largeIcon, "icon_1");
    EXPECT_FALSE(n->reschedule);
  }
}

TEST_F(NotificationsTest, SceneNotificationsByDelayOrTimeOfDayOnTheirChannels) {
  AddServices(engine);
  auto* additive =
      AddInstance(TimeToTriggerType::AdditiveTime, {1.5f, 0, 0}, NotificationChannel_type::DefaultChannel, 10);
  additive->doRepeat = true;
  // 08:30 local is already past at 14:00: tomorrow, counted on the local clock.
  AddInstance(TimeToTriggerType::FixTime, {8, 30, 0}, NotificationChannel_type::DailyRewardChannel, 11);
  // A value outside the three keeps the scene's channel id; an empty one ends on "game_channel0".
  auto* custom = AddInstance(TimeToTriggerType::AdditiveTime, {0, 1, 0}, static_cast<NotificationChannel_type>(7), 12);
  // Set after creation but before the frame, early enough for the component to pick it up.
  custom->_channelId = "custom_channel";
  AddInstance(TimeToTriggerType::AdditiveTime, {0, 2, 0}, static_cast<NotificationChannel_type>(7), 13);
  engine.Frame(kDt);

  int64_t now = Seconds(WallClock::Of(engine).Now());
  ASSERT_NE(Scheduled(10), nullptr);
  // 1.5 hours are 90 minutes, so the fraction of an additive time counts, while a time of day has
  // its parts truncated.
  EXPECT_EQ(Seconds(Scheduled(10)->fireTime) - now, 90 * 60);
  // DefaultChannel leads to "news_channel2", and DailyRewardChannel further down to
  // "game_channel0"; the enum names do not match the channel ids.
  EXPECT_EQ(Scheduled(10)->group, "news_channel2");
  EXPECT_TRUE(Scheduled(10)->reschedule);
  EXPECT_EQ(Scheduled(10)->fireTimeKind, NotificationClockKind::Local);

  ASSERT_NE(Scheduled(11), nullptr);
  EXPECT_EQ(WallClock::Of(engine).ToLocal(Scheduled(11)->fireTime).ToString(), "2027-03-11 08:30:00");
  EXPECT_EQ(Seconds(Scheduled(11)->fireTime), (CivilTime{2027, 3, 11, 7, 30, 0}.SecondsSinceEpoch()));  // UTC+1
  EXPECT_EQ(Scheduled(11)->group, "game_channel0");

  EXPECT_EQ(Scheduled(12)->group, "custom_channel");
  EXPECT_EQ(Scheduled(13)->group, "game_channel0");
  // The search finds the first notification created, id 10: 14:00 plus 1.5 hours is 15:30 local.
  EXPECT_EQ(engine.FindObjectOfType<NotificationInstance>()->notificationTimeToSend, "2027-03-10 15:30:00");
}

TEST_F(NotificationsTest, DelaysAndTimesOfDayAcrossTheEndOfADayMonthAndYear) {
  AddServices(engine);
  // Starts the manager once, ahead of the cases, so that each notification added later finds it
  // ready.
  engine.Frame(kDt);
  struct Case {
    CivilTime nowLocal;
    TimeToTriggerType type;
    Vector3 time;
    CivilTime expectedLocal;
  };
  using T = TimeToTriggerType;
  // Rows need not be in date order, since the clock is pinned anew for each. In the fourth row 48
  // hours from noon on 28 February 2028 pass through the leap day and end at noon on 1 March.
  const Case cases[] = {
      {{2027, 6, 5, 23, 30, 0}, T::AdditiveTime, {1, 0, 0}, {2027, 6, 6, 0, 30, 0}},
      {{2027, 1, 31, 23, 30, 0}, T::AdditiveTime, {0, 45, 0}, {2027, 2, 1, 0, 15, 0}},
      {{2027, 12, 31, 23, 0, 0}, T::AdditiveTime, {2, 0, 30}, {2028, 1, 1, 1, 0, 30}},
      {{2028, 2, 28, 12, 0, 0}, T::AdditiveTime, {48, 0, 0}, {2028, 3, 1, 12, 0, 0}},
      {{2027, 6, 5, 23, 30, 0}, T::FixTime, {0, 15, 0}, {2027, 6, 6, 0, 15, 0}},
      {{2027, 4, 30, 21, 0, 0}, T::FixTime, {20, 0, 0}, {2027, 5, 1, 20, 0, 0}},
      {{2027, 12, 31, 23, 59, 59}, T::FixTime, {8, 30, 0}, {2028, 1, 1, 8, 30, 0}},
  };
  // Ids start at 101, clear of the reminders' 2 to 5, so a lookup by id cannot hit one of those.
  int id = 100;
  for (const Case& c : cases) {
    // Must precede the frame, because the component takes its "now" from the clock when it starts.
    Pin(engine, c.nowLocal);
    NotificationInstance* n = AddInstance(c.type, c.time, NotificationChannel_type::DailyRewardChannel, ++id);
    engine.Frame(kDt);
    SCOPED_TRACE(c.nowLocal.ToString());
    EXPECT_EQ(n->notificationTimeToSend, c.expectedLocal.ToString());
    const PlatformNotification* scheduled = Scheduled(id);
    ASSERT_NE(scheduled, nullptr);
    // Stored as an instant: the local time less the zone's hour.
    EXPECT_EQ(Seconds(scheduled->fireTime), c.expectedLocal.SecondsSinceEpoch() - kOffsetMinutes * 60);
  }
}

TEST_F(NotificationsTest, SceneTimesBeyondTheCalendarScheduleNothingAndAreLogged) {
  AddServices(engine);
  engine.Frame(kDt);
  // Captured from here on, so messages from the manager's start are not mixed in.
  LogCapture log;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    TimeToTriggerType type;
    Vector3 time;
  };
  // Converting NaN, infinity or a float beyond the range of the integer type is undefined in C++,
  // so such values have to be refused before conversion. 1e10 minutes and -3e9 seconds are both
  // outside a 32-bit int.
  const Case cases[] = {
      {TimeToTriggerType::AdditiveTime, {nan, 0, 0}},   {TimeToTriggerType::AdditiveTime, {0, inf, 0}},
      {TimeToTriggerType::AdditiveTime, {1e30f, 0, 0}}, {TimeToTriggerType::FixTime, {8, 1e10f, 0}},
      {TimeToTriggerType::FixTime, {0, 0, -3e9f}},
  };
  int id = 200;
  for (const Case& c : cases) {
    NotificationInstance* n = AddInstance(c.type, c.time, NotificationChannel_type::DailyRewardChannel, ++id);
    engine.Frame(kDt);
    EXPECT_EQ(Scheduled(id), nullptr) << id;
    EXPECT_EQ(n->notificationTimeToSend, "") << id;
    EXPECT_TRUE(log.Contains(LogLevel::Error, "notification " + std::to_string(id) + " not scheduled")) << id;
  }
  // The four reminders are untouched, and none of the refused notifications left an entry.
  EXPECT_EQ(LocalNotifications::Of(engine).scheduled().size(), 4u);
}

TEST_F(NotificationsTest, InjectedClockDecidesTheDeliveryTime) {
  AddServices(engine);
  auto* n = AddInstance(TimeToTriggerType::FixTime, {8, 30, 0}, NotificationChannel_type::DailyRewardChannel, 20);
  WallClock& clock = WallClock::Of(engine);
  // Replaces the clock for this component alone, before it starts. At 09:00 on 31 December 08:30
  // has passed, so the result is 1 January 2028; the pinned March clock would give a date in March
  // 2027.
  n->SetClock([&clock] { return clock.FromLocal({2027, 12, 31, 9, 0, 0}); });
  engine.Frame(kDt);
  EXPECT_EQ(n->notificationTimeToSend, "2028-01-01 08:30:00");
}

TEST_F(NotificationsTest, WithoutAManagerNothingIsScheduledAndTheReasonIsLogged) {
  LogCapture log;
  engine.CreateGameObject("Retention")->AddComponent<DailyRetentionCaller>();
  AddInstance(TimeToTriggerType::AdditiveTime, {1, 0, 0}, NotificationChannel_type::DefaultChannel, 30);
  engine.Frame(kDt);
  EXPECT_TRUE(LocalNotifications::Of(engine).scheduled().empty());
  // Both users of the manager report its absence in their own words, so each is checked
  // separately.
  EXPECT_TRUE(log.Contains(LogLevel::Error, "DailyRetentionCaller: no NotificationManager"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "notification 30 not scheduled"));
}

TEST_F(NotificationsTest, DeviceWithoutNotificationsSchedulesNothing) {
  // Set before the services exist, because the schedule is built when they start.
  engine.settings().Set("device.notificationsSupported", false);
  AddServices(engine);
  engine.Frame(kDt);
  EXPECT_TRUE(LocalNotifications::Of(engine).scheduled().empty());
}

TEST_F(NotificationsTest, SecondManagerAndCallerRemoveTheirObjects) {
  AddServices(engine);
  engine.Frame(kDt);
  NotificationManager* first = NotificationManager::Instance();
  // The duplicates sit on an object of their own, as they would after loading the start-up scene
  // again.
  GameObject* again = engine.CreateGameObject("Services");
  again->AddComponent<NotificationManager>();
  again->AddComponent<DailyRetentionCaller>();
  engine.Frame(kDt);
  EXPECT_EQ(NotificationManager::Instance(), first);
  EXPECT_EQ(engine.FindObjectsOfType<NotificationManager>().size(), 1u);
  EXPECT_EQ(engine.FindObjectsOfType<DailyRetentionCaller>().size(), 1u);
  // Still four: the duplicates neither cleared the schedule nor added their reminders a second
  // time.
  EXPECT_EQ(LocalNotifications::Of(engine).scheduled().size(), 4u);
}

TEST_F(NotificationsTest, DueNotificationIsDeliveredOnceAsAToastWhenPermitted) {
  engine.settings().Set("device.notificationPermission", "granted");
  AddServices(engine);
  engine.Frame(kDt);
  LogCapture log;
  // One second short of the first reminder's 7200: nothing may be delivered yet.
  WallClock::Of(engine).Advance(7199);
  engine.Frame(kDt);
  EXPECT_TRUE(LocalNotifications::Of(engine).delivered().empty());
  // Brings the total to exactly 7200 seconds, which already counts as due. The second frame shows
  // that the entry is not delivered again.
  WallClock::Of(engine).Advance(1);
  engine.Frame(kDt);
  engine.Frame(kDt);
  ASSERT_EQ(LocalNotifications::Of(engine).delivered().size(), 1u);
  EXPECT_EQ(LocalNotifications::Of(engine).delivered()[0].id, 2);
  EXPECT_EQ(Scheduled(2), nullptr);
  EXPECT_TRUE(log.Contains("Toast: We miss you!: You've been away for 2 hours"));
  EXPECT_TRUE(log.Contains("Notification 2 on reminder_channel1"));
}

TEST_F(NotificationsTest, WallclockCommandMovesTheClockAndRefusesWhatItCannotHold) {
  FrameDriver driver(engine, kDt);
  AutomationServer server(engine, driver);
  // A day and half a second: the clock accepts fractions, while the texts below show whole
  // seconds.
  Json moved = server.Handle({{"id", 1}, {"cmd", "wallclock"}, {"advance", 86400 + 0.5}});
  ASSERT_TRUE(moved["ok"].get<bool>()) << moved.dump();
  EXPECT_EQ(moved["result"]["local"], "2027-03-11 14:00:00");
  EXPECT_EQ(moved["result"]["utc"], "2027-03-11 13:00:00");
  const WallClock::Instant before = WallClock::Of(engine).Now();
  // A negative step, a string, and two steps too large for the clock are refused; 6e9 seconds is
  // about 190 years.
  for (Json advance : {Json(-1), Json("60"), Json(1e300), Json(6e9)}) {
    Json answer = server.Handle({{"id", 2}, {"cmd", "wallclock"}, {"advance", advance}});
    EXPECT_FALSE(answer["ok"].get<bool>()) << advance.dump();
  }
  // Compares full instants, so a refused step may not move the clock by even a fraction of a
  // second.
  EXPECT_EQ(WallClock::Of(engine).Now(), before);
}

TEST_F(NotificationsTest, DueNotificationWithoutPermissionIsDroppedUnseen) {
  engine.settings().Set("device.notificationPermission", "denied");
  AddServices(engine);
  engine.Frame(kDt);
  LogCapture log;
  WallClock::Of(engine).Advance(7200);
  engine.Frame(kDt);
  EXPECT_TRUE(LocalNotifications::Of(engine).delivered().empty());
  // The entry leaves the schedule although nobody saw it, so it is not kept for a later
  // permission.
  EXPECT_EQ(Scheduled(2), nullptr);
  EXPECT_FALSE(log.Contains("Toast:"));
  EXPECT_TRUE(log.Contains("Notification 2 not shown: notifications are not permitted"));
}

// Gives each test one folder that outlives the engines started on it, since the fixture is
// destroyed after the test body's locals. Start opens the stored preferences there, so a later
// engine sees what an earlier one saved.
class NotificationRestartTest : public ::testing::Test {
 protected:
  std::unique_ptr<Engine> Start(const CivilTime& local) {
    EngineOptions options;
    options.prefs = SqlitePreferenceStore::Open(dir.Path());
    auto e = std::make_unique<Engine>(std::move(options));
    WallClock& clock = WallClock::Of(*e);
    clock.SetUtcOffsetMinutes(kOffsetMinutes);
    clock.Pin(clock.FromLocal(local));
    return e;
  }
  test::TempFolder dir;
};

TEST_F(NotificationRestartTest, RestartCancelsAndReschedulesTheRemindersFromTheSecondStart) {
  std::vector<int64_t> firstTimes;
  {
    auto e = Start(kStartLocal);
    GameObject* services = e->CreateGameObject("Services");
    services->AddComponent<NotificationManager>();
    services->AddComponent<DailyRetentionCaller>();
    auto* n = e->CreateGameObject("Reward")->AddComponent<NotificationInstance>();
    n->uniqueId = 9;
    n->timeInHoursAndMinutesAndSeconds = {30, 0, 0};
    e->Frame(kDt);
    // The four reminders and the reward with id 9.
    ASSERT_EQ(LocalNotifications::Of(*e).scheduled().size(), 5u);
  }
  // The schedule is on disk while the game is not running.
  std::ostringstream out, err;
  // The first engine was destroyed at the end of the block above, so the command reads what that
  // engine left in the folder.
  ASSERT_EQ(RunNotificationsCommand({"list"}, dir.Path(), out, err), 0) << err.str();
  std::string listed = out.str();
  // Fields are separated by tabs and the time is UTC: the start at 13:00 UTC plus two hours is
  // 15:00.
  EXPECT_NE(
      listed.find("2\t2027-03-10 15:00:00 UTC\treminder_channel1\tWe miss you!\tYou've been away for 2 hours\t-\n"),
      std::string::npos)
      << listed;
  EXPECT_NE(listed.find("9\t"), std::string::npos);
  // One line for each entry and no heading, so five line ends mean five entries.
  EXPECT_EQ(std::count(listed.begin(), listed.end(), '\n'), 5);

  // An hour later the game starts again.
  CivilTime later = kStartLocal;
  later.hour += 1;
  auto e = Start(later);
  // The stored schedule is loaded before any component exists, and the reward is still in it.
  EXPECT_EQ(LocalNotifications::Of(*e).scheduled().size(), 5u);
  GameObject* services = e->CreateGameObject("Services");
  services->AddComponent<NotificationManager>();
  services->AddComponent<DailyRetentionCaller>();
  e->Frame(kDt);
  const auto& scheduled = LocalNotifications::Of(*e).scheduled();
  // The manager's start clears all five, and the reward does not return because its object is not
  // created in this run.
  ASSERT_EQ(scheduled.size(), 4u);
  int64_t now = Seconds(WallClock::Of(*e).Now());
  // Measured from the second start, so the first reminder moves from 15:00 to 16:00 UTC.
  EXPECT_EQ(Seconds(scheduled[0].fireTime) - now, 7200);
  EXPECT_EQ(Seconds(scheduled[1].fireTime) - now, 43200);
  EXPECT_EQ(Seconds(scheduled[2].fireTime) - now, 82800);
  EXPECT_EQ(Seconds(scheduled[3].fireTime) - now, 600000);
}

TEST_F(NotificationRestartTest, UnreadableStoredScheduleStartsEmptyAndTheCommandSaysSo) {
  // Damaged stored texts: none may throw out of the game's start or the command, nor yield an
  // instant the clock cannot hold.
  const char* damaged[] = {
      "{not json",
      R"([{"id": 1}])",
      R"([{"id": 1, "fireTimeMs": 5, "title": 7}])",
      R"([{"id": 1, "fireTimeMs": 5, "clock": null}])",
      R"([{"id": 1, "fireTimeMs": 5, "reschedule": "yes"}])",
      R"([{"id": 1, "fireTimeMs": 1000000000000000000}])",
      R"([{"id": 1, "fireTimeMs": 18446744073709551615}])",
      R"([{"id": 4294967297, "fireTimeMs": 5}])",
  };
  // The large numbers test different limits: 18446744073709551615 does not fit a signed 64-bit
  // integer, and the id 4294967297 is 2^32 + 1, which would pass as 1 if cut to 32 bits.
  for (const char* text : damaged) {
    SCOPED_TRACE(text);
    {
      // The block closes this store before the command and the engine open the same folder; each
      // round overwrites the text under the same key.
      auto store = SqlitePreferenceStore::Open(dir.Path());
      store->SetString(LocalNotifications::kStoreKey, text);
    }
    std::ostringstream out, err;
    // Exit code 1 stands for a schedule that cannot be read, with the reason on the error stream
    // and nothing on the normal output.
    EXPECT_EQ(RunNotificationsCommand({"list"}, dir.Path(), out, err), 1);
    EXPECT_NE(err.str().find("unreadable"), std::string::npos);
    EXPECT_EQ(out.str(), "");

    LogCapture log;
    auto e = Start(kStartLocal);
    EXPECT_TRUE(LocalNotifications::Of(*e).scheduled().empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "stored schedule under 'LocalNotifications' is unreadable"));
  }
  std::ostringstream out, err;
  // An unknown subcommand gives 2, so a caller can tell a mistyped command from damaged data.
  EXPECT_EQ(RunNotificationsCommand({"lsit"}, dir.Path(), out, err), 2);
}

}  // namespace
}  // namespace tw
