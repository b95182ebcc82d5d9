#pragma once
// Serves the automation protocol on 127.0.0.1 for a running game: a listener thread reads
// request lines from clients; Pump() answers them on the main thread between frames.

#include <atomic>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tw {

class AutomationServer;

class AutomationSocket {
 public:
  explicit AutomationSocket(AutomationServer& server) : server_(server) {}
  ~AutomationSocket();

  // Listens on 127.0.0.1:`port` (0 picks a free port). Returns false (logged) when it can't.
  bool Start(int port);
  int port() const { return port_; }
  // Main thread: answers every request received so far.
  void Pump();
  void Stop();

 private:
  struct Request {
    int fd;
    std::string line;
  };
  void Listen();
  void Serve(int fd);

  AutomationServer& server_;
  int listenFd_ = -1;
  int port_ = 0;
  std::atomic<bool> running_{false};
  std::thread listener_;
  std::mutex mutex_;
  std::deque<Request> requests_;
  std::vector<std::thread> clients_;
  std::vector<int> clientFds_;
};

}  // namespace tw
