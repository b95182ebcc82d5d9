#pragma once
// The game as a child process for outside-process tests: `tidewater --headless --automation` with
// its own data folder; requests go to its standard input, answers are read back line by line.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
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
