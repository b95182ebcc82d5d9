// The automation port as a hostile local client meets it: a table of first lines and requests (the
// token, HTTP, depth, size, types), then a client that never reads and many connections at once.
// Real sockets on 127.0.0.1; the test thread is the game's main thread and pumps between reads.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <dirent.h>

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/automation/AutomationServer.h"
#include "platform/automation/AutomationSocket.h"
#include "platform/log/Log.h"
#include "tests/support/TempFolder.h"

namespace tw {
namespace {

using Clock = std::chrono::steady_clock;

// Descriptors this process holds open now.
int OpenDescriptors() {
  int count = 0;
  if (DIR* d = ::opendir("/proc/self/fd")) {
    while (::readdir(d)) ++count;
    ::closedir(d);
  }
  return count;
}

class AutomationSocketTest : public ::testing::Test {
 protected:
  void Start(AutomationSocket::Limits limits = {}) {
    socket_ = std::make_unique<AutomationSocket>(server_, limits);
    ASSERT_TRUE(socket_->Start(0, folder_.Path()));
  }

  int Connect() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(socket_->port()));
    EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    fds_.push_back(fd);
    return fd;
  }
  // `mayBeCut`: the game may close the connection while the text is still going out.
  void SendRaw(int fd, const std::string& text, bool mayBeCut = false) {
    ssize_t sent = ::send(fd, text.data(), text.size(), MSG_NOSIGNAL);
    if (!mayBeCut) {
      EXPECT_EQ(sent, static_cast<ssize_t>(text.size()));
    }
  }
  std::string TokenLine() { return Json{{"token", socket_->token()}}.dump() + "\n"; }
  // A connection past the token.
  int Authenticated() {
    int fd = Connect();
    SendRaw(fd, TokenLine());
    EXPECT_EQ(ReadLine(fd).value_or(""), R"({"id":null,"ok":true,"result":true})");
    return fd;
  }

  // The next answer line, pumping the game meanwhile; nullopt when the connection closed first
  // (or nothing came within the time).
  std::optional<std::string> ReadLine(int fd, std::chrono::milliseconds within = std::chrono::seconds(10)) {
    auto& buffer = buffers_[fd];
    const auto end = Clock::now() + within;
    while (Clock::now() < end) {
      if (size_t nl = buffer.find('\n'); nl != std::string::npos) {
        std::string line = buffer.substr(0, nl);
        buffer.erase(0, nl + 1);
        return line;
      }
      socket_->Pump();
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, 5) <= 0) continue;
      char chunk[65536];
      ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
      if (n <= 0) return std::nullopt;
      buffer.append(chunk, static_cast<size_t>(n));
    }
    return std::nullopt;
  }
  // True when the game closes `fd` (after any answers it sends, which are dropped) within the time.
  bool ClosedByGame(int fd, std::chrono::milliseconds within = std::chrono::seconds(10)) {
    const auto end = Clock::now() + within;
    while (Clock::now() < end) {
      socket_->Pump();
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, 5) <= 0) continue;
      char chunk[65536];
      ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
      if (n <= 0) return true;
    }
    return false;
  }

  // Closes every client connection and waits until the game has let go of them all.
  void CloseAll() {
    for (int fd : fds_) ::close(fd);
    fds_.clear();
    buffers_.clear();
    const auto end = Clock::now() + std::chrono::seconds(10);
    while (socket_->connectionCount() > 0 && Clock::now() < end) {
      socket_->Pump();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  void TearDown() override {
    for (int fd : fds_) ::close(fd);
    socket_.reset();
  }

  test::TempFolder folder_;
  Engine engine_;
  FrameDriver driver_{engine_, 1.0 / 60};
  AutomationServer server_{engine_, driver_};
  std::unique_ptr<AutomationSocket> socket_;
  std::vector<int> fds_;
  std::map<int, std::string> buffers_;
};

std::string Nested(const char* open, const char* close, int depth) {
  std::string s;
  for (int i = 0; i < depth; ++i) s += open;
  for (int i = 0; i < depth; ++i) s += close;
  return s;
}

TEST_F(AutomationSocketTest, TheTokenFileIsTheUsersAloneAndGoesWithTheGame) {
  Start();
  struct stat st {};
  ASSERT_EQ(::stat(socket_->tokenFile().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(socket_->tokenFile().parent_path(), folder_.Path());
  EXPECT_EQ(socket_->token().size(), 32u);
  const std::string first = socket_->token();
  socket_->Stop();
  EXPECT_FALSE(std::filesystem::exists(socket_->tokenFile()));
  Start();
  EXPECT_NE(socket_->token(), first) << "a token is fresh for every run";
}

// What the game answers to each line sent on a fresh connection: the first line must carry the
// token; after it, every request is answered (errors included) and the connection stays usable.
TEST_F(AutomationSocketTest, EveryFirstLineAndRequestIsAnsweredOrRefused) {
  Start();
  enum class Expect { Answer, ErrorThenClosed, ClosedUnanswered };
  struct Case {
    const char* what;
    bool authenticate;  // the token line goes first
    std::string line;
    Expect expect;
    std::string fragment;  // in the answer
  };
  const std::string deep = Nested("[", "]", 60000);
  const std::vector<Case> cases = {
      {"no token", false, R"({"id": 1, "cmd": "time"})", Expect::ErrorThenClosed, "must carry the token"},
      {"wrong token", false, R"({"token": "00000000000000000000000000000000", "cmd": "quit"})", Expect::ErrorThenClosed,
       "must carry the token"},
      {"token of the wrong type", false, R"({"token": 5})", Expect::ErrorThenClosed, "must carry the token"},
      {"not JSON first", false, "hello", Expect::ErrorThenClosed, "must carry the token"},
      {"a browser's form post", false,
       "POST / HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: text/plain\r\n\r\n{\"cmd\": \"quit\"}\n",
       Expect::ClosedUnanswered, ""},
      {"a browser's GET", false, "GET /?{\"cmd\":\"quit\"} HTTP/1.1\r\n", Expect::ClosedUnanswered, ""},
      {"token and a command on one line", false, "", Expect::Answer, "\"frameCount\""},
      {"a plain request", true, R"({"id": 2, "cmd": "time"})", Expect::Answer, "\"ok\":true"},
      {"deep id", true, R"({"id": )" + deep + R"(, "cmd": "time"})", Expect::Answer, "nests deeper"},
      {"deep call arguments", true,
       R"({"id": 3, "cmd": "call", "component": "Transform", "method": "x", "args": )" + deep + "}", Expect::Answer,
       "nests deeper"},
      {"deep objects", true,
       R"({"id": 3, "cmd": "time", "x": )" + Nested("{\"a\":", "}", 60000).insert(5 * 60000, "1") + "}", Expect::Answer,
       "nests deeper"},
      {"frames as a bool", true, R"({"id": 4, "cmd": "step", "frames": true})", Expect::Answer, "whole number"},
      {"frames with a fraction", true, R"({"id": 5, "cmd": "step", "frames": 2.9})", Expect::Answer, "whole number"},
      {"frames past 32 bits", true, R"({"id": 6, "cmd": "step", "frames": 4294967297})", Expect::Answer,
       "out of range"},
      {"an int pref of 1e20", true, R"({"id": 7, "cmd": "prefs.set", "key": "Coins", "value": 1e20})", Expect::Answer,
       "out of range"},
      {"an int pref of 3e9", true, R"({"id": 8, "cmd": "prefs.set", "key": "Coins", "value": 3000000000})",
       Expect::Answer, "out of range"},
      {"a float pref past float", true, R"({"id": 9, "cmd": "prefs.set", "key": "f", "type": "float", "value": 1e300})",
       Expect::Answer, "out of range"},
      {"a line past the size limit", true, std::string(2 << 20, ' '), Expect::ClosedUnanswered, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int fd = c.authenticate ? Authenticated() : Connect();
    std::string line = c.line;
    if (std::string(c.what) == "token and a command on one line") {
      line = Json{{"token", socket_->token()}, {"id", 1}, {"cmd", "step"}, {"frames", 2}}.dump();
    }
    SendRaw(fd, line + "\n", c.expect == Expect::ClosedUnanswered);
    switch (c.expect) {
      case Expect::Answer: {
        std::string answer = ReadLine(fd).value_or("(closed)");
        EXPECT_NE(answer.find(c.fragment), std::string::npos) << answer.substr(0, 300);
        SendRaw(fd, R"({"id": "after", "cmd": "time"})"
                    "\n");
        answer = ReadLine(fd).value_or("(closed)");
        EXPECT_NE(answer.find(R"("id":"after","ok":true)"), std::string::npos) << answer.substr(0, 300);
        break;
      }
      case Expect::ErrorThenClosed: {
        std::string answer = ReadLine(fd).value_or("(closed)");
        EXPECT_NE(answer.find(c.fragment), std::string::npos) << answer;
        EXPECT_EQ(answer.find(socket_->token()), std::string::npos) << "the token never leaves the file";
        EXPECT_TRUE(ClosedByGame(fd));
        break;
      }
      case Expect::ClosedUnanswered:
        EXPECT_FALSE(ReadLine(fd).has_value());
        break;
    }
    CloseAll();
  }
  EXPECT_FALSE(server_.quitRequested()) << "no refused line ran";
  EXPECT_FALSE(engine_.prefs().HasKey("Coins"));
}

TEST_F(AutomationSocketTest, AClientThatNeverReadsIsDisconnectedWithoutStallingAFrame) {
  AutomationSocket::Limits limits;
  limits.maxQueuedAnswerBytes = 256 * 1024;
  Start(limits);
  LogCapture log;
  int slow = Authenticated();
  int other = Authenticated();
  int rcv = 4096;
  ::setsockopt(slow, SOL_SOCKET, SO_RCVBUF, &rcv, sizeof rcv);
  timeval sendTimeout{5, 0};
  ::setsockopt(slow, SOL_SOCKET, SO_SNDTIMEO, &sendTimeout, sizeof sendTimeout);
  // Requests whose answers are large (the log, read back whole) go out as fast as the socket takes
  // them, and the slow client reads nothing.
  for (int i = 0; i < 200; ++i) Log::Info(std::string(1000, 'x'));
  std::string burst;
  for (int i = 0; i < 400; ++i)
    burst += R"({"id": )" + std::to_string(i) +
             R"(, "cmd": "log"})"
             "\n";
  std::thread writer([&] {
    // The slow client's sends may fail once it is disconnected; that is the point.
    for (int round = 0; round < 20; ++round) {
      if (::send(slow, burst.data(), burst.size(), MSG_NOSIGNAL) < 0) break;
    }
  });
  double longestPump = 0;
  const auto end = Clock::now() + std::chrono::seconds(20);
  while (Clock::now() < end && !log.Contains("does not read its answers")) {
    auto t0 = Clock::now();
    socket_->Pump();
    longestPump = std::max(longestPump, std::chrono::duration<double>(Clock::now() - t0).count());
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  writer.join();
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "disconnected a client that does not read its answers"));
  EXPECT_TRUE(ClosedByGame(slow));
  EXPECT_LT(longestPump, 0.5) << "a pump answers what is queued; it never waits on a client";
  // The game and its other client carry on.
  SendRaw(other, R"({"id": 1, "cmd": "time"})"
                 "\n");
  EXPECT_NE(ReadLine(other).value_or("").find(R"("ok":true)"), std::string::npos);
}

TEST_F(AutomationSocketTest, ConnectionsAreCappedAndEachClosedOneGivesBackItsDescriptor) {
  AutomationSocket::Limits limits;
  limits.maxConnections = 4;
  Start(limits);
  const int before = OpenDescriptors();
  // Many clients come and go: none is left open in the game.
  for (int round = 0; round < 300; ++round) {
    int fd = Connect();
    SendRaw(fd, TokenLine());
    EXPECT_TRUE(ReadLine(fd).has_value());
    ::close(fd);
    fds_.pop_back();
  }
  const auto end = Clock::now() + std::chrono::seconds(10);
  while (socket_->connectionCount() > 0 && Clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(socket_->connectionCount(), 0u);
  EXPECT_LE(OpenDescriptors(), before + 1);
  // Past the cap a client is told so and closed; the clients within it keep working.
  std::vector<int> held;
  for (int i = 0; i < 4; ++i) held.push_back(Authenticated());
  int extra = Connect();
  EXPECT_NE(ReadLine(extra).value_or("").find("too many automation connections"), std::string::npos);
  EXPECT_TRUE(ClosedByGame(extra));
  SendRaw(held.back(), R"({"id": 1, "cmd": "time"})"
                       "\n");
  EXPECT_NE(ReadLine(held.back()).value_or("").find(R"("ok":true)"), std::string::npos);
}

TEST_F(AutomationSocketTest, AClientThatStopsSendingStillGetsItsAnswers) {
  Start();
  int fd = Connect();
  SendRaw(fd, TokenLine() + R"({"id": 1, "cmd": "step", "frames": 2})"
                            "\n"
                            R"({"id": 2, "cmd": "time"})"
                            "\n");
  ::shutdown(fd, SHUT_WR);
  EXPECT_TRUE(ReadLine(fd).has_value());
  EXPECT_NE(ReadLine(fd).value_or("").find(R"("id":1,"ok":true)"), std::string::npos);
  EXPECT_NE(ReadLine(fd).value_or("").find(R"("id":2,"ok":true)"), std::string::npos);
  EXPECT_TRUE(ClosedByGame(fd));
}

}  // namespace
}  // namespace tw
