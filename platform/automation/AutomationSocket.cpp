#include "platform/automation/AutomationSocket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/automation/AutomationServer.h"
#include "platform/log/Log.h"

namespace tw {

namespace {
constexpr size_t kMaxLine = 1 << 20;  // a request longer than this closes the connection

bool SendAll(int fd, const std::string& data) {
  size_t sent = 0;
  while (sent < data.size()) {
    ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += static_cast<size_t>(n);
  }
  return true;
}
}  // namespace

AutomationSocket::~AutomationSocket() { Stop(); }

bool AutomationSocket::Start(int port) {
  listenFd_ = ::socket(AF_INET, SOCK_STREAM, 0);
  if (listenFd_ < 0) {
    Log::Error(std::string("Automation socket: ") + std::strerror(errno));
    return false;
  }
  int yes = 1;
  ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);  // never reachable from other machines
  addr.sin_port = htons(static_cast<uint16_t>(port));
  if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listenFd_, 4) != 0) {
    Log::Error("Automation socket: can't listen on 127.0.0.1:" + std::to_string(port) + ": " + std::strerror(errno));
    ::close(listenFd_);
    listenFd_ = -1;
    return false;
  }
  socklen_t len = sizeof addr;
  ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
  port_ = ntohs(addr.sin_port);
  running_ = true;
  listener_ = std::thread([this] { Listen(); });
  Log::Info("Automation listening on 127.0.0.1:" + std::to_string(port_));
  return true;
}

void AutomationSocket::Listen() {
  while (running_) {
    pollfd p{listenFd_, POLLIN, 0};
    if (::poll(&p, 1, 100) <= 0) continue;
    int fd = ::accept(listenFd_, nullptr, nullptr);
    if (fd < 0) continue;
    std::lock_guard lock(mutex_);
    clientFds_.push_back(fd);
    clients_.emplace_back([this, fd] { Serve(fd); });
  }
}

void AutomationSocket::Serve(int fd) {
  std::string buffer;
  char chunk[4096];
  while (running_) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 100) <= 0) continue;
    ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
    if (n <= 0) break;
    buffer.append(chunk, static_cast<size_t>(n));
    size_t nl;
    while ((nl = buffer.find('\n')) != std::string::npos) {
      std::lock_guard lock(mutex_);
      requests_.push_back(Request{fd, buffer.substr(0, nl)});
      buffer.erase(0, nl + 1);
    }
    if (buffer.size() > kMaxLine) break;
  }
  ::shutdown(fd, SHUT_RDWR);
}

void AutomationSocket::Pump() {
  for (;;) {
    Request r;
    {
      std::lock_guard lock(mutex_);
      if (requests_.empty()) return;
      r = std::move(requests_.front());
      requests_.pop_front();
    }
    SendAll(r.fd, server_.HandleLine(r.line) + "\n");
  }
}

void AutomationSocket::Stop() {
  if (!running_.exchange(false)) return;
  if (listener_.joinable()) listener_.join();
  std::vector<std::thread> clients;
  std::vector<int> fds;
  {
    std::lock_guard lock(mutex_);
    clients.swap(clients_);
    fds.swap(clientFds_);
  }
  for (std::thread& t : clients) t.join();
  for (int fd : fds) ::close(fd);
  if (listenFd_ >= 0) ::close(listenFd_);
  listenFd_ = -1;
}

}  // namespace tw
