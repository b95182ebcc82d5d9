// Drives the real executable through the automation protocol, as an outside process would.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

namespace {

using Json = nlohmann::json;

class GameProcess {
 public:
  explicit GameProcess(const std::filesystem::path& dataDir) {
    int toChild[2], fromChild[2];
    EXPECT_EQ(pipe(toChild), 0);
    EXPECT_EQ(pipe(fromChild), 0);
    pid_ = fork();
    if (pid_ == 0) {
      dup2(toChild[0], 0);
      dup2(fromChild[1], 1);
      close(toChild[1]);
      close(fromChild[0]);
      std::string dir = dataDir.string();
      execl(TIDEWATER_EXE, TIDEWATER_EXE, "--headless", "--automation", "--data-dir", dir.c_str(), "--seed", "7",
            static_cast<char*>(nullptr));
      _exit(127);
    }
    close(toChild[0]);
    close(fromChild[1]);
    in_ = fdopen(toChild[1], "w");
    out_ = fdopen(fromChild[0], "r");
  }
  ~GameProcess() {
    if (in_) fclose(in_);
    if (out_) fclose(out_);
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  Json Send(const std::string& line) {
    fputs((line + "\n").c_str(), in_);
    fflush(in_);
    char* buf = nullptr;
    size_t cap = 0;
    ssize_t n = getline(&buf, &cap, out_);
    std::string answer = n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
    free(buf);
    Json j = Json::parse(answer, nullptr, false);
    return j.is_discarded() ? Json{{"ok", false}, {"error", "no answer: " + answer}} : j;
  }
  int Wait() {
    fclose(in_);
    in_ = nullptr;
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid_ = -1;
  FILE* in_ = nullptr;
  FILE* out_ = nullptr;
};

std::filesystem::path FreshDataDir() {
  auto dir = std::filesystem::temp_directory_path() / ("tidewater-auto-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

TEST(AutomationProcessTest, SceneChainPrefsAndErrorsThroughTheProtocol) {
  auto dir = FreshDataDir();
  {
    GameProcess game(dir);
    Json a = game.Send(R"({"id": 1, "cmd": "step", "frames": 3})");
    ASSERT_TRUE(a["ok"]) << a.dump();
    EXPECT_EQ(a["id"], 1);
    EXPECT_EQ(a["result"]["frameCount"], 3);
    // The splash leaves for "Menu" on its first frame.
    a = game.Send(R"({"id": 2, "cmd": "scenes"})");
    EXPECT_EQ(a["result"]["active"], "Menu") << a.dump();

    // A fresh profile is asked for ad consent first; answering starts the menu's loader, which
    // holds its screen for 5 s before the main menu takes over.
    a = game.Send(R"({"id": 30, "cmd": "call", "component": "SetUserAccessValueForAdNetworkds", "method": "SetConsentToYes"})");
    ASSERT_TRUE(a["ok"]) << a.dump();
    a = game.Send(R"({"id": 3, "cmd": "advance", "seconds": 6})");
    ASSERT_TRUE(a["ok"]) << a.dump();
    a = game.Send(R"({"id": 4, "cmd": "scenes"})");
    EXPECT_EQ(a["result"]["active"], "MainMenu") << a.dump();

    // Services survive the scene change.
    a = game.Send(R"({"id": 5, "cmd": "find", "component": "TarnisMainThreadDispatcher"})");
    ASSERT_TRUE(a["ok"]) << a.dump();
    EXPECT_EQ(a["result"].size(), 1u);

    a = game.Send(R"({"id": 6, "cmd": "prefs.set", "key": "Coins", "type": "int", "value": 250})");
    EXPECT_TRUE(a["ok"]);
    a = game.Send(R"({"id": 7, "cmd": "prefs.get", "key": "Coins", "type": "int"})");
    EXPECT_EQ(a["result"], 250);

    // Nothing a client sends can crash the game.
    for (const char* bad : {"not json", R"([1,2])", R"({"id": 8, "cmd": "nope"})",
                            R"({"id": 9, "cmd": "step", "frames": "many"})", R"({"id": 10, "cmd": "object", "id": 1})",
                            R"({"id": 11, "cmd": "get", "component": "NoSuchType", "field": "x"})",
                            R"({"id": 12, "cmd": "click", "id": 123456789})"}) {
      a = game.Send(bad);
      EXPECT_FALSE(a["ok"]) << bad;
      EXPECT_TRUE(a.contains("error")) << bad;
    }
    a = game.Send(R"({"id": 13, "cmd": "time"})");
    EXPECT_TRUE(a["ok"]);
    a = game.Send(R"({"id": 14, "cmd": "quit"})");
    EXPECT_TRUE(a["ok"]);
    EXPECT_EQ(game.Wait(), 0);
  }
  {
    // The write reached the disk: a new process reads it back.
    GameProcess game(dir);
    Json a = game.Send(R"({"id": 1, "cmd": "prefs.get", "key": "Coins", "type": "int"})");
    EXPECT_EQ(a["result"], 250);
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
