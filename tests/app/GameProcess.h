#pragma once
// The game as a child process for outside-process tests: `tidewater --headless --automation` with
// its own data folder; requests go to its standard input, answers are read back line by line.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

namespace tw::test {

using Json = nlohmann::json;

class GameProcess {
 public:
  // `extraArgs` follow the standard ones (e.g. {"--set", "net.reachable=true"}).
  explicit GameProcess(const std::filesystem::path& dataDir, const std::vector<std::string>& extraArgs = {}) {
    // Built before the fork: the child only redirects and executes.
    std::vector<std::string> args = {TIDEWATER_EXE, "--headless", "--automation", "--data-dir", dataDir.string(),
                                     "--seed",      "7"};
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int toChild[2], fromChild[2];
    EXPECT_EQ(pipe(toChild), 0);
    EXPECT_EQ(pipe(fromChild), 0);
    pid_ = fork();
    if (pid_ == 0) {
      dup2(toChild[0], 0);
      dup2(fromChild[1], 1);
      close(toChild[1]);
      close(fromChild[0]);
      execv(TIDEWATER_EXE, argv.data());
      _exit(127);
    }
    close(toChild[0]);
    close(fromChild[1]);
    in_ = fdopen(toChild[1], "w");
    out_ = fdopen(fromChild[0], "r");
  }
  GameProcess(const GameProcess&) = delete;
  GameProcess& operator=(const GameProcess&) = delete;
  ~GameProcess() {
    if (in_) fclose(in_);
    if (out_) fclose(out_);
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }

  // Sends one line as it stands (malformed requests included) and returns the parsed answer.
  Json SendLine(const std::string& line) {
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
  // Sends a request with the next request id.
  Json Send(Json request) {
    request["id"] = ++nextId_;
    return SendLine(request.dump());
  }
  // How many times longer than on a plain build the game's work may take on the wall clock: the
  // sanitizer run sets TIDEWATER_TEST_SLOWDOWN (its builds run the game 3-5 times slower); 1
  // when unset. Only waits for what happens off the game's frames (downloads from the game's
  // local servers, answers from other threads) scale; game time never does.
  static int Slowdown() {
    const char* text = std::getenv("TIDEWATER_TEST_SLOWDOWN");
    const int factor = text ? std::atoi(text) : 1;
    return factor < 1 ? 1 : factor > 50 ? 50 : factor;
  }
  // Gives the game's other threads and local servers `ms` of wall-clock time, scaled by Slowdown.
  static void LetOthersRun(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms * Slowdown())); }
  // Keeps app-open ads away for this run: the development ad server answers both networks'
  // app-open requests with no fill. Sent before the first frame: the first app-open ad shows
  // whenever its download lands, a moment of the wall clock, which on a slow build falls in the
  // middle of a level and stops its time. The ad server's own setting; the game's rules stay.
  void KeepAppOpenAdsOff() {
    for (const char* network : {"admob", "max"}) {
      const Json a = Send({{"cmd", "ads.networks"}, {"network", network}, {"format", "app_open"}, {"fillRate", 0}});
      EXPECT_EQ(a["ok"], true) << a.dump();
    }
  }
  // A full-screen ad on screen is closed as a player would: once its close button shows, it is
  // tapped. True when one was tapped.
  bool CloseShownAd() {
    Json overlay = Send({{"cmd", "ads.overlay"}})["result"];
    if (!overlay.is_object() || !overlay["fullScreen"].is_object()) return false;
    const Json& close = overlay["fullScreen"]["closeButton"];
    if (close["shown"] != true || close["closing"] == true || !close["object"].is_number()) return false;
    return Send({{"cmd", "click"}, {"object", close["object"]}})["ok"] == true;
  }
  // Advances the game (at most `seconds`, in half seconds) until no full-screen ad is on screen,
  // closing each as a player would once its close button shows. True when none is left.
  bool CloseAdsOnScreen(double seconds = 10.0) {
    for (double t = 0; t < seconds; t += 0.5) {
      if (!Send({{"cmd", "ads.overlay"}})["result"]["fullScreen"].is_object()) return true;
      CloseShownAd();
      Send({{"cmd", "advance"}, {"seconds", 0.5}});
    }
    return !Send({{"cmd", "ads.overlay"}})["result"]["fullScreen"].is_object();
  }
  // Closes the game's input and waits for it to end; its exit code, or -1.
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
  int nextId_ = 0;
};

}  // namespace tw::test
