// The saved state on the preference store: typed accessors and their default and flag rules, the
// time stamp, the coin balance with its event and the rewarded-video hand-off.

#include <gtest/gtest.h>

#include <climits>
#include <optional>

#include "ads/WatchVideoStore.h"
#include "game/flow/Constant.h"
#include "game/flow/Data_Container.h"
#include "game/flow/PlayerPrefsHandler.h"
#include "platform/log/Log.h"
#include "platform/prefs/OpenPreferenceStore.h"
#include "platform/runtime/Engine.h"
#include "tests/support/TempFolder.h"
#include "util/PrefsKeys.h"

namespace tw {
namespace {

// Only the day and the time of day differ between tests. Months count from 0, so 4 is May, whose
// 31 days make day 31 valid.
std::tm ClockAt(int day, int hour, int minute, int second) {
  std::tm t{};
  t.tm_year = 124;
  t.tm_mon = 4;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  return t;
}

// Describes the scene to build. The default is a holder alone; storeEnabled has three states: no
// store, an enabled store, and a store loaded disabled, which never starts.
struct SceneParts {
  bool holder = true;
  std::optional<bool> storeEnabled;  // no store when empty
  bool gateOpen = false;             // a logging gate that lets unforced messages through
};

SceneParts WithStore(bool enabled) {
  SceneParts parts;
  parts.storeEnabled = enabled;
  return parts;
}

SceneParts WithoutHolder() {
  SceneParts parts;
  parts.holder = false;
  return parts;
}

SceneParts WithOpenGate() {
  SceneParts parts;
  parts.gateOpen = true;
  return parts;
}

Json Scene(const SceneParts& parts) {
  Json objects = Json::array();
  if (parts.holder)
    objects.push_back(Json{{"name", "Services"}, {"components", Json::array({Json{{"type", "Data_Container"}}})}});
  if (parts.storeEnabled) {
    objects.push_back(
        Json{{"name", "Store"},
             {"components", Json::array({Json{{"type", "WatchVideoStore"}, {"enabled", *parts.storeEnabled}}})}});
  }
  if (parts.gateOpen) {
    objects.push_back(Json{
        {"name", "Gate"},
        {"components", Json::array({Json{{"type", "TarnisDebugExtensions"},
                                         {"fields", {{"debugEnabled", true}, {"onlyDebugInEditorMode", false}}}}})}});
  }
  return Json{{"objects", objects}};
}

class SavedStateTest : public ::testing::Test {
 protected:
  // The clock and the rewarded id are static and outlive engine_, so a test that sets them must
  // not leave them to the next one.
  void TearDown() override {
    PlayerPrefsHandler::SetClockForTest({});
    Data_Container::currentRewardedAdId = 0;
  }

  // Loads the scene and runs one frame so that every component has started.
  Data_Container* Load(const SceneParts& parts) {
    engine_.scenes().LoadSceneFromJson("Menu", Scene(parts));
    engine_.Frame(1.0 / 60);
    return Data_Container::Instance();
  }

  Engine engine_;
};

TEST_F(SavedStateTest, FreshInstallReadsTheDefaultsOfEachCallSite) {
  PlayerPrefsHandler::SetClockForTest([] { return ClockAt(2, 0, 0, 5); });
  Data_Container* data = Load({});
  ASSERT_NE(data, nullptr);

  EXPECT_EQ(data->Coins(), 0);
  EXPECT_EQ(PlayerPrefsHandler::Coins(), 0);
  EXPECT_EQ(PlayerPrefsHandler::UnlockedLevel(), 1);
  EXPECT_EQ(PlayerPrefsHandler::CurrentLevel(), 0);  // unlike the loader and HUD, which default to 1
  EXPECT_EQ(Data_Container::Cash(), 0);
  EXPECT_FALSE(Constant::GetSoundStatus());
  EXPECT_FALSE(Constant::GetRateUsStatus());
  EXPECT_FALSE(PlayerPrefsHandler::IsCharacterUnlocked(0));
  EXPECT_FALSE(PlayerPrefsHandler::IsWeaponPurchased(0));
  EXPECT_EQ(Data_Container::currentRewardedAdId, 0);
  // With no collected time stored, the clock is read instead: 2 x 86400 + 5 = 172805.
  EXPECT_EQ(PlayerPrefsHandler::LastCollectedTime(), "172805");
  // Reading never writes: the store is still empty.
  EXPECT_TRUE(engine_.prefs().Entries().empty());
}

// What happens to the registered store before the video finishes.
enum class StoreAfterStart { Kept, Disabled, Deactivated };

// One row of the hand-off table. coinsPerVideo and slot0PerVideo are what a single video adds to
// the balance and to GetWatchVideo0; the test plays two videos.
struct HandOffCase {
  const char* name;
  int32_t id;
  SceneParts parts;
  StoreAfterStart after;
  int32_t coinsPerVideo;
  int32_t slot0PerVideo;
};

// gtest finds this function by its name and prints the case name on failure, not the raw bytes of
// the struct.
void PrintTo(const HandOffCase& c, std::ostream* os) { *os << c.name; }

class RewardHandOffTest : public SavedStateTest, public ::testing::WithParamInterface<HandOffCase> {};

// Traced for id 999: 250 coins at first, 1250 and one event after the first video, 2250 after the
// second, with the store's slot still at 0.
TEST_P(RewardHandOffTest, PaysWhatTheIdSelectsAndKeepsTheId) {
  const HandOffCase& c = GetParam();
  Data_Container* data = Load(c.parts);
  ASSERT_NE(data, nullptr);
  // Rows with no store, or with one loaded disabled, have nothing registered to switch off. In the
  // others the change comes after registration, so being registered is not enough: the store's
  // state at the time of payment decides.
  if (Component* store = data->watchVideoStore.Get()) {
    if (c.after == StoreAfterStart::Disabled) store->SetEnabled(false);
    if (c.after == StoreAfterStart::Deactivated) store->gameObject().SetActive(false);
  }
  data->SetCoins(250);
  int events = 0;
  // Added after SetCoins(250), so the setup write is not counted.
  data->onCoinsUpdate.AddListener([&] { ++events; });

  Data_Container::currentRewardedAdId = c.id;
  data->RewardedAdWatched();
  EXPECT_EQ(data->Coins(), 250 + c.coinsPerVideo);
  EXPECT_EQ(events, c.coinsPerVideo ? 1 : 0);
  EXPECT_EQ(engine_.prefs().GetInt("GetWatchVideo0", 0), c.slot0PerVideo);
  // For id 0 this is the same key as in the line above. For the other ids it must be 0: id 3, for
  // example, leaves GetWatchVideo3 unwritten.
  EXPECT_EQ(engine_.prefs().GetInt(PrefsKeys::Key("GetWatchVideo", c.id), 0), c.id == 0 ? c.slot0PerVideo : 0);

  // The id stays until the next requester writes it, so a second video pays the same again.
  EXPECT_EQ(Data_Container::currentRewardedAdId, c.id);
  data->RewardedAdWatched();
  EXPECT_EQ(data->Coins(), 250 + 2 * c.coinsPerVideo);
  EXPECT_EQ(engine_.prefs().GetInt("GetWatchVideo0", 0), 2 * c.slot0PerVideo);
}

// Ids 999 and 9999 pay coins, id 0 needs a store that is registered, enabled and on an active
// object, and 3 stands for the ids that pay nothing. The last argument makes the row's name the
// test's name, so names must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Ids, RewardHandOffTest,
    ::testing::Values(HandOffCase{"Id999PaysCoinsNotTheStore", 999, WithStore(true), StoreAfterStart::Kept, 1000, 0},
                      HandOffCase{"Id9999PaysCoins", 9999, {}, StoreAfterStart::Kept, 1000, 0},
                      HandOffCase{"Id0WithoutStorePaysNothing", 0, {}, StoreAfterStart::Kept, 0, 0},
                      HandOffCase{"Id0CreditsTheActiveStore", 0, WithStore(true), StoreAfterStart::Kept, 0, 1},
                      HandOffCase{"Id0SkipsADisabledStore", 0, WithStore(true), StoreAfterStart::Disabled, 0, 0},
                      HandOffCase{"Id0SkipsAnInactiveStore", 0, WithStore(true), StoreAfterStart::Deactivated, 0, 0},
                      HandOffCase{"Id0NeverStartedStoreIsNotRegistered", 0, WithStore(false), StoreAfterStart::Kept, 0,
                                  0},
                      HandOffCase{"OtherOfferIdsPayNothing", 3, WithStore(true), StoreAfterStart::Kept, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SavedStateTest, OnlyTheFirstStartingStoreRegistersAndAGoneStoreIsNotPaid) {
  Data_Container* data = Load(WithStore(true));
  WatchVideoStore* first = engine_.FindObjectOfType<WatchVideoStore>();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(data->watchVideoStore.Get(), first);

  GameObject* other = engine_.CreateGameObject("OtherStore");
  other->AddComponent<WatchVideoStore>();
  engine_.Frame(1.0 / 60);
  EXPECT_EQ(data->watchVideoStore.Get(), first);  // the slot was taken

  // Removes the first store at once, without waiting for a frame. OtherStore is still alive but
  // was not registered, so id 0 has nowhere to be credited and the slot stays at 0.
  engine_.DestroyImmediate(&first->gameObject());
  Data_Container::currentRewardedAdId = 0;
  data->RewardedAdWatched();
  EXPECT_EQ(engine_.prefs().GetInt("GetWatchVideo0", 0), 0);
}

TEST_F(SavedStateTest, CoinWritesThroughTheHolderRaiseTheEventAndPlainWritesDoNot) {
  Data_Container* data = Load({});
  int events = 0;
  // Declared before the lambda that captures it by reference, so the listener can drop its own
  // connection while the event is running. The listener added after it must still be called, which
  // lateEvents checks.
  ScopedConnection selfRemoving;
  selfRemoving = data->onCoinsUpdate.Connect([&] {
    ++events;
    selfRemoving.Disconnect();  // a display going away mid-event
  });
  int lateEvents = 0;
  ScopedConnection late = data->onCoinsUpdate.Connect([&] { ++lateEvents; });

  data->SetCoins(-40);  // stored values are not validated
  EXPECT_EQ(PlayerPrefsHandler::Coins(), -40);
  // -40 + 100 = 60 is the second change. The first listener is gone and stays at 1, while the
  // later one has seen both.
  Data_Container::CoinsAddition(100);
  EXPECT_EQ(data->Coins(), 60);
  EXPECT_EQ(events, 1);
  EXPECT_EQ(lateEvents, 2);

  late.Disconnect();
  PlayerPrefsHandler::SetCoins(5);
  data->SetCoins(7);
  EXPECT_EQ(lateEvents, 2);
  EXPECT_EQ(data->Coins(), 7);
}

// CoinsAddition reaches the balance through the holder, so with none in the scene the 100 coins
// are dropped and one error is logged.
TEST_F(SavedStateTest, CoinsAdditionWithoutAHolderIsLoggedAndChangesNothing) {
  Load(WithoutHolder());
  LogCapture log;
  Data_Container::CoinsAddition(100);
  EXPECT_EQ(PlayerPrefsHandler::Coins(), 0);
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

// Day 1 counts as a whole day, so the first midnight of the month is 86400 and not 0; the last
// second of day 31 is 31 x 86400 + 86399 = 2764799.
TEST_F(SavedStateTest, CurrentTimeCountsFromTheFirstOfTheMonth) {
  struct Case {
    std::tm at;
    const char* want;
  };
  const Case cases[] = {
      {ClockAt(1, 0, 0, 0), "86400"},
      {ClockAt(3, 10, 20, 30), "296430"},  // 3*86400 + 10*3600 + 20*60 + 30
      {ClockAt(31, 23, 59, 59), "2764799"},
  };
  for (const Case& c : cases) {
    PlayerPrefsHandler::SetClockForTest([at = c.at] { return at; });
    EXPECT_EQ(PlayerPrefsHandler::CurrentTime(), c.want);
  }
  // The clock is still set to day 31, so 123 can only come from the store: a stored time wins over
  // the clock.
  PlayerPrefsHandler::SetLastCollectedTime("123");
  EXPECT_EQ(PlayerPrefsHandler::LastCollectedTime(), "123");
}

// In the rows with a second argument, stored 1 is true, stored 0 is false, and another number or
// no entry gives back the argument, so 2 with false is false. With one argument, non-zero is true,
// and 0 or no entry is false.
TEST_F(SavedStateTest, GetBoolRulesForBothForms) {
  struct Case {
    std::optional<int32_t> stored;
    std::optional<bool> value;  // the second argument; empty for the one-argument form
    bool want;
  };
  const Case cases[] = {
      {2, true, true},
      {2, false, false},
      {0, true, false},
      {0, false, false},
      {1, false, true},
      {-1, true, true},
      {std::nullopt, true, true},
      {std::nullopt, false, false},
      {2, std::nullopt, true},
      {-1, std::nullopt, true},
      {0, std::nullopt, false},
      {std::nullopt, std::nullopt, false},
  };
  for (const Case& c : cases) {
    // Wiped for each row, so a row without a stored value really finds no entry.
    engine_.prefs().DeleteAll();
    if (c.stored) engine_.prefs().SetInt("flag", *c.stored);
    const bool got = c.value ? PlayerPrefsHandler::GetBool("flag", *c.value) : PlayerPrefsHandler::GetBool("flag");
    EXPECT_EQ(got, c.want) << "stored " << (c.stored ? std::to_string(*c.stored) : "none") << ", value "
                           << (c.value ? (*c.value ? "true" : "false") : "none");
  }
  PlayerPrefsHandler::SetBool("flag", true);
  EXPECT_EQ(engine_.prefs().GetInt("flag", 0), 1);
  PlayerPrefsHandler::SetBool("flag", false);
  // The default of -5 tells a stored 0 from a missing key: setting false writes 0 and does not
  // delete.
  EXPECT_EQ(engine_.prefs().GetInt("flag", -5), 0);
}

// The value 2 separates the two rules: non-zero is enough for a character to be unlocked, while
// the weapon, sound and friend flags read as false until they hold 1.
TEST_F(SavedStateTest, NonZeroFlagsVersusExactlyOneFlags) {
  PreferenceStore& prefs = engine_.prefs();
  prefs.SetInt("ChracterUnlocked4", 2);
  prefs.SetInt("Weapon4", 2);
  Constant::SetSoundStatus(2);
  Constant::SetFriend1Status(2);
  EXPECT_TRUE(PlayerPrefsHandler::IsCharacterUnlocked(4));  // non-zero
  EXPECT_FALSE(PlayerPrefsHandler::IsWeaponPurchased(4));   // exactly 1
  EXPECT_FALSE(Constant::GetSoundStatus());
  EXPECT_FALSE(Constant::Getfriend1Status());
  EXPECT_EQ(prefs.GetInt("Sound", 0), 2);  // the setter writes what it is given

  PlayerPrefsHandler::SetWeaponPurchased(4);
  PlayerPrefsHandler::SetUnlockCharacter(9);
  Constant::SetPuppiesAdult(1);
  EXPECT_TRUE(PlayerPrefsHandler::IsWeaponPurchased(4));
  EXPECT_EQ(prefs.GetInt("ChracterUnlocked9", 0), 1);
  EXPECT_TRUE(Constant::GetPuppiesAdult());
  EXPECT_EQ(prefs.GetInt("Adult", 0), 1);
}

TEST_F(SavedStateTest, AchievementProgressIsAByteInAndAnUnclampedIntOut) {
  PlayerPrefsHandler::SetAchievementProgress(4, 255);
  EXPECT_EQ(engine_.prefs().GetInt("AchProgress4", 0), 255);
  // 255 + 250 = 505: the sum is kept as an int, with no cut at the 255 of a byte.
  PlayerPrefsHandler::IncreaseAchievementProgress(4, 250);
  EXPECT_EQ(PlayerPrefsHandler::GetAchievementProgress(4), 505);
  PlayerPrefsHandler::IncreaseAchievementProgress(7, 3);  // from the default 0
  EXPECT_EQ(PlayerPrefsHandler::GetAchievementProgress(7), 3);
  engine_.prefs().SetInt("AchProgress8", INT_MAX);  // the sum stops at the maximum, never wraps
  PlayerPrefsHandler::IncreaseAchievementProgress(8, 1);
  EXPECT_EQ(PlayerPrefsHandler::GetAchievementProgress(8), INT_MAX);
}

TEST_F(SavedStateTest, WatchedVideoSetsItsNumberedKey) {
  Load(WithStore(true));
  engine_.FindObjectOfType<WatchVideoStore>()->WatchVideoSuccess(12);
  EXPECT_EQ(engine_.prefs().GetInt("GetWatchVideo12", 0), 1);
}

TEST_F(SavedStateTest, DailyRewardPaysDaysZeroToSixAndLogsThroughTheGate) {
  struct Case {
    int32_t day;
    int32_t paid;
  };
  // These are the edges of the paid range: 0 and 6 are the first and last paid days, while -1 and
  // 7 fall just outside and leave the 100 coins as they are.
  const Case cases[] = {{-1, 0}, {0, 500}, {6, 500}, {7, 0}};
  Data_Container* data = Load(WithOpenGate());
  for (const Case& c : cases) {
    data->SetCoins(100);
    // A new capture for each case, so a line from an earlier day cannot satisfy the check. The
    // line is expected for unpaid days too.
    LogCapture log;
    Data_Container::DailyRewardCallBack(c.day, 500);
    EXPECT_EQ(data->Coins(), 100 + c.paid) << "day " << c.day;
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Dialy reward call back day : " + std::to_string(c.day)));
  }
  LogCapture log;
  Data_Container::TimeRewardCallBack(3);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Claimed Time Reward With Index : 3"));
  EXPECT_EQ(data->Coins(), 100);
}

TEST_F(SavedStateTest, ClosedGateSilencesTheRewardLogLines) {
  Load({});
  LogCapture log;
  Data_Container::DailyRewardCallBack(2, 10);
  Data_Container::TimeRewardCallBack(1);
  // The gate affects the log only: day 2 still pays its 10 coins.
  EXPECT_EQ(PlayerPrefsHandler::Coins(), 10);
  EXPECT_FALSE(log.Contains("Dialy reward"));
  EXPECT_FALSE(log.Contains("Claimed Time Reward"));
}

TEST_F(SavedStateTest, ConstantTables) {
  const char* beauty = "Reached at the fishing spot on your epic boat and enjoy the beauty of island.";
  const char* epic = "Reached at the fishing spot on your epic boat.";
  const char* music = "Enjoy music at fishing & hunting musical night.";
  EXPECT_STREQ(Constant::PickObjective(1), beauty);
  EXPECT_STREQ(Constant::PickObjective(11), beauty);
  EXPECT_STREQ(Constant::PickObjective(4),
               "Now its raining, Reached at the fishing spot on your epic boat for enjoy vacations.");
  EXPECT_STREQ(Constant::PickObjective(16), "Use spinner rod to hunt fishes, king crabs & lobster.");
  for (int level : {7, 9, 17, 19}) EXPECT_STREQ(Constant::PickObjective(level), epic) << level;
  for (int level : {8, 10, 18, 20}) EXPECT_STREQ(Constant::PickObjective(level), music) << level;
  // A level outside 1 to 20 gives an empty string and not null, which EXPECT_STREQ would tell
  // apart.
  EXPECT_STREQ(Constant::PickObjective(0), "");
  EXPECT_STREQ(Constant::PickObjective(21), "");

  EXPECT_EQ(Constant::TimeLevel(2), 100);
  EXPECT_EQ(Constant::TimeLevel(8), 130);
  EXPECT_EQ(Constant::TimeLevel(10), 150);
  EXPECT_EQ(Constant::TimeLevel(11), 0);

  engine_.settings().Set("app.storeId", "com.example.boats");
  EXPECT_EQ(std::string(Constant::kStorePageLinkPrefix) + Constant::Package_Name(),
            "market://details?id=com.example.boats");
}

EngineOptions OnDisk(const std::filesystem::path& dir) {
  EngineOptions options;
  options.prefs = OpenPreferenceStore(dir);
  return options;
}

// A plain TEST, since the fixture would bring an engine of its own next to the two made here.
TEST(SavedStateDiskTest, ProgressSurvivesReopeningTheStore) {
  test::TempFolder dir;
  ASSERT_FALSE(dir.Path().empty());
  {
    // The block ends this engine before the next one opens the folder. No save is called here, so
    // the writes have to be on disk by the time it is gone.
    Engine engine(OnDisk(dir.Path()));
    engine.scenes().LoadSceneFromJson("Menu", Scene({}));
    Data_Container::CoinsAddition(1200);
    PlayerPrefsHandler::SetUnlockedLevel(4);
    Constant::SetRateUsStatus(1);
    PlayerPrefsHandler::SetLastCollectedTime("296430");
  }
  Engine engine(OnDisk(dir.Path()));
  engine.scenes().LoadSceneFromJson("Menu", Scene({}));
  EXPECT_EQ(Data_Container::Instance()->Coins(), 1200);
  EXPECT_EQ(PlayerPrefsHandler::UnlockedLevel(), 4);
  EXPECT_TRUE(Constant::GetRateUsStatus());
  EXPECT_EQ(PlayerPrefsHandler::LastCollectedTime(), "296430");
}

}  // namespace
}  // namespace tw
