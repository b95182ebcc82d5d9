// The services of a first launch, driven through the automation protocol from outside: Firebase
// coming up with its token and a cloud message, the retention reminders and the daily reward in
// the schedule, a reminder falling due, the offline screen, and the schedule left on disk.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "tests/app/GameProcess.h"
#include "tests/support/TempFolder.h"

namespace tw::test {
namespace {

class ServicesPlayer : public GameProcess {
 public:
  using GameProcess::GameProcess;

  // The first object of that name (inactive ones too when asked), or null.
  Json Find(const std::string& name, bool includeInactive = false) {
    Json a = Send({{"cmd", "find"}, {"name", name}, {"includeInactive", includeInactive}});
    return a["ok"] == true && !a["result"].empty() ? a["result"][0] : Json();
  }
  std::string ActiveScene() { return Send({{"cmd", "scenes"}})["result"]["active"].get<std::string>(); }
  bool WaitForScene(const std::string& scene) {
    for (int i = 0; i < 20 && ActiveScene() != scene; ++i) Send({{"cmd", "advance"}, {"seconds", 0.5}});
    return ActiveScene() == scene;
  }
  // Whether a log line holds `fragment`.
  bool Logged(const std::string& fragment) {
    Json lines = Send({{"cmd", "log"}})["result"];
    for (const Json& line : lines) {
      if (line["text"].get<std::string>().find(fragment) != std::string::npos) return true;
    }
    return false;
  }
  bool OfflineScreenShown(uint64_t id) {
    return Send({{"cmd", "object"}, {"object", id}})["result"]["activeInHierarchy"] == true;
  }
};

// Whole seconds between two scheduled notifications.
int64_t SecondsBetween(const Json& a, const Json& b) {
  return (b["fireTimeMs"].get<int64_t>() - a["fireTimeMs"].get<int64_t>()) / 1000;
}

TEST(ServicesProcessTest, FirstLaunchBringsUpFirebaseSchedulesRemindersAndWatchesTheNetwork) {
  TempFolder dir;
  bool dailyFirst = false;  // the daily reward falls due before the first reminder
  {
    ServicesPlayer game(dir.Path());
    game.KeepAppOpenAdsOff();
    game.Send({{"cmd", "step"}, {"frames", 3}});
    Json yes = game.Find("YesButton");
    ASSERT_FALSE(yes.is_null());
    ASSERT_EQ(game.Send({{"cmd", "click"}, {"object", yes["id"]}})["ok"], true);
    ASSERT_TRUE(game.WaitForScene("MainMenu"));

    // The dependency check answers from another thread: frames until its continuation has run.
    Json firebase;
    for (int i = 0; i < 500; ++i) {
      firebase = game.Send({{"cmd", "firebase"}})["result"];
      if (firebase["ready"] == true && !firebase["token"].get<std::string>().empty()) break;
      game.Send({{"cmd", "step"}, {"frames", 1}});
      ServicesPlayer::LetOthersRun(2);
    }
    EXPECT_EQ(firebase["ready"], true);
    EXPECT_EQ(firebase["crashlyticsCollectionEnabled"], true);
    EXPECT_FALSE(firebase["token"].get<std::string>().empty());
    EXPECT_TRUE(game.Logged("Received Registration Token"));
    EXPECT_TRUE(game.Logged("permission granted!!"));
    game.Send({{"cmd", "firebase.message"}, {"from", "harbour-news"}});
    game.Send({{"cmd", "step"}, {"frames", 1}});
    EXPECT_TRUE(game.Logged("Received a new message from: harbour-news"));

    // Four reminders counted from this start, and the daily reward at 20:00 local.
    Json notifications = game.Send({{"cmd", "notifications"}})["result"];
    EXPECT_EQ(notifications["initialized"], true);
    EXPECT_EQ(notifications["channels"].size(), 3u);
    Json reminders = Json::array();
    Json daily;
    for (const Json& n : notifications["scheduled"]) {
      if (n["group"] == "reminder_channel1") reminders.push_back(n);
      if (n["id"] == 1) daily = n;
    }
    ASSERT_EQ(reminders.size(), 4u) << notifications.dump();
    for (int i = 0; i < 4; ++i) EXPECT_EQ(reminders[i]["id"], i + 2);
    EXPECT_EQ(SecondsBetween(reminders[0], reminders[1]), 43200 - 7200);
    EXPECT_EQ(SecondsBetween(reminders[0], reminders[2]), 82800 - 7200);
    EXPECT_EQ(SecondsBetween(reminders[0], reminders[3]), 600000 - 7200);
    ASSERT_FALSE(daily.is_null());
    EXPECT_EQ(daily["deliveryLocal"].get<std::string>().substr(11), "20:00:00");
    EXPECT_EQ(daily["group"], "game_channel0");

    // Two hours on, the first reminder is shown (and the daily reward too when this runs in
    // the two hours before 20:00, the one time of day it comes first).
    dailyFirst = daily["fireTimeMs"].get<int64_t>() <= reminders[0]["fireTimeMs"].get<int64_t>();
    ASSERT_EQ(game.Send({{"cmd", "wallclock"}, {"advance", 7200}})["ok"], true);
    game.Send({{"cmd", "step"}, {"frames", 2}});
    notifications = game.Send({{"cmd", "notifications"}})["result"];
    ASSERT_EQ(notifications["delivered"].size(), dailyFirst ? 2u : 1u) << notifications.dump();
    bool reminderShown = false;
    for (const Json& n : notifications["delivered"]) reminderShown = reminderShown || n["id"] == 2;
    EXPECT_TRUE(reminderShown);
    EXPECT_TRUE(game.Logged("Notification 2 on reminder_channel1"));

    // The offline screen comes with the network gone and goes with it back.
    Json screen = game.Find("OfflineScreen", true);
    ASSERT_FALSE(screen.is_null());
    uint64_t screenId = screen["id"].get<uint64_t>();
    EXPECT_FALSE(game.OfflineScreenShown(screenId));
    game.Send({{"cmd", "network"}, {"reachable", false}});
    game.Send({{"cmd", "advance"}, {"seconds", 5.0}});
    EXPECT_TRUE(game.OfflineScreenShown(screenId));
    EXPECT_EQ(game.Send({{"cmd", "time"}})["result"]["timeScale"], 0.0);
    game.Send({{"cmd", "network"}, {"reachable", true}});
    game.Send({{"cmd", "advance"}, {"seconds", 5.0}});
    EXPECT_FALSE(game.OfflineScreenShown(screenId));
    // With the network back an interstitial may come up, as soon as its download has landed (a
    // moment of the wall clock); its own pause goes once it is closed, as a player would.
    EXPECT_TRUE(game.CloseAdsOnScreen());
    EXPECT_EQ(game.Send({{"cmd", "time"}})["result"]["timeScale"], 1.0);

    game.Send({{"cmd", "quit"}});
    EXPECT_EQ(game.Wait(), 0);
  }

  // What is left scheduled, read from the data folder with the game closed.
  std::string command = std::string(TIDEWATER_EXE) + " notifications list --data-dir " + dir.Path().string() + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string listed;
  char buffer[512];
  while (fgets(buffer, sizeof buffer, pipe)) listed += buffer;
  EXPECT_EQ(pclose(pipe), 0) << listed;
  // One line per notification, soonest first: the daily reward's place among the reminders
  // depends on the time of day, so only the set of ids is checked.
  const std::string lines = "\n" + listed;
  for (const char* line : {"\n3\t", "\n4\t", "\n5\t"}) EXPECT_NE(lines.find(line), std::string::npos) << line;
  if (!dailyFirst) {
    EXPECT_EQ(std::count(listed.begin(), listed.end(), '\n'), 4) << listed;
    EXPECT_NE(lines.find("\n1\t"), std::string::npos) << listed;
  }
  EXPECT_EQ(lines.find("\n2\t"), std::string::npos) << listed;
}

}  // namespace
}  // namespace tw::test
