#pragma once
// Serves the automation protocol on 127.0.0.1 for a running game. One I/O thread accepts, reads
// request lines and writes answers without blocking; Pump() answers the requests on the main thread
// between frames and never waits on a client. A connection must open with the run's token (written
// to a 0600 file in the data folder); a first line that looks like HTTP closes it unanswered.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace tw {

class AutomationServer;

class AutomationSocket {
 public:
  // What one client may hold of the game's memory and descriptors.
  struct Limits {
    size_t maxConnections = 8;                // further clients are told so and closed
    size_t maxLineBytes = 1 << 20;            // a longer request line closes the connection
    size_t maxPendingRequests = 64;           // per connection; reading pauses until answered
    size_t maxQueuedAnswerBytes = 16u << 20;  // per connection; past it the client is disconnected
  };

  explicit AutomationSocket(AutomationServer& server) : AutomationSocket(server, Limits{}) {}
  AutomationSocket(AutomationServer& server, Limits limits) : server_(server), limits_(limits) {}
  ~AutomationSocket();
  AutomationSocket(const AutomationSocket&) = delete;
  AutomationSocket& operator=(const AutomationSocket&) = delete;

  // Listens on 127.0.0.1:`port` (0 picks a free port) and writes a fresh token to
  // `tokenFolder`/automation-token (mode 0600). False (logged) when either fails.
  bool Start(int port, const std::filesystem::path& tokenFolder);
  int port() const { return port_; }
  // The token a connection's first line must carry, and the file that holds it.
  const std::string& token() const { return token_; }
  const std::filesystem::path& tokenFile() const { return tokenFile_; }
  // Main thread: answers every request received so far; queues the answers, never blocks.
  void Pump();
  // Closes every connection, joins the I/O thread and removes the token file.
  void Stop();
  // Connections open now (any thread).
  size_t connectionCount();

 private:
  struct Connection {
    int fd = -1;
    std::string in;   // bytes received, not yet a whole line
    std::string out;  // answers not yet sent
    bool authenticated = false;
    bool closeWhenSent = false;  // refused or done sending: the last answers go out, then it closes
    bool dropped = false;        // over its answer cap: closed at once by the I/O thread
    size_t pendingRequests = 0;  // lines handed to the main thread, not yet answered
  };
  struct Request {
    uint64_t connection;
    std::string line;
  };

  // The I/O thread's loop and its steps; all run with `mutex_` held except the wait in poll.
  void Run();
  void Accept();
  bool Receive(uint64_t id, Connection& c);
  void TakeLines(uint64_t id, Connection& c);
  bool FirstLine(uint64_t id, Connection& c, const std::string& line);
  bool Send(Connection& c);
  void Close(uint64_t id, const std::string& why);
  void Wake();

  AutomationServer& server_;
  const Limits limits_;
  std::string token_;
  std::filesystem::path tokenFile_;
  int listenFd_ = -1;
  int wakeFd_ = -1;  // an eventfd: the main thread's answers wake the I/O thread
  int port_ = 0;
  std::atomic<bool> running_{false};
  std::thread io_;

  std::mutex mutex_;  // guards everything below
  std::map<uint64_t, Connection> connections_;
  std::deque<Request> requests_;
  uint64_t nextConnection_ = 1;
  bool acceptPaused_ = false;   // out of descriptors: the listener rests a moment instead of spinning
  bool refusalLogged_ = false;  // one warning per run of refused connections
};

}  // namespace tw
