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

namespace tw::test {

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
