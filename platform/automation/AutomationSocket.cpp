/*
 * Runs a loopback TCP server whose I/O thread moves bytes while the game's main thread runs the
 * commands. Start writes the token, opens the listener and launches Run, which polls, accepts,
 * reads and sends. Received bytes gather in a connection's `in`, TakeLines cuts them into queued
 * requests, Pump hands each to the AutomationServer and appends the answer to `out`, and Wake gets
 * the I/O thread to send it. The connections and the request queue are shared under `mutex_`.
 * While Run is active only its thread closes connections, and Stop joins that thread before it
 * touches their descriptors.
 */
#include "platform/automation/AutomationSocket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <vector>

#include "platform/automation/AutomationServer.h"
#include "platform/json/JsonDepth.h"
#include "platform/log/Log.h"

namespace tw {

namespace {

constexpr const char* kTokenFileName = "automation-token";
constexpr size_t kTokenBytes = 16;
constexpr size_t kReadChunk = 64 * 1024;
constexpr auto kAcceptRest = std::chrono::milliseconds(100);
constexpr auto kFlushOnStop = std::chrono::milliseconds(250);

std::string RandomToken() {
  unsigned char bytes[kTokenBytes];
  size_t got = 0;
  // getrandom may deliver fewer bytes than asked or be interrupted, so this loops until all 16 are
  // in. The empty string reports failure, and Start refuses to run with it.
  while (got < sizeof bytes) {
    ssize_t n = ::getrandom(bytes + got, sizeof bytes - got, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return "";
    got += static_cast<size_t>(n);
  }
  static const char kHex[] = "0123456789abcdef";
  std::string token;
  // Each byte becomes two hex digits, high half first: 0xA7 gives "a7", so 16 bytes make 32
  // characters.
  for (unsigned char b : bytes) {
    token += kHex[b >> 4];
    token += kHex[b & 15];
  }
  return token;
}

// A fresh file (never one already there, nor a link), readable by this user alone.
bool WriteTokenFile(const std::filesystem::path& file, const std::string& token) {
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  // O_EXCL below fails if the name exists, so a file left by an earlier run has to go first.
  std::filesystem::remove(file, ec);
  int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  const std::string text = token + "\n";
  // The umask can take bits away from the mode given to open; fchmod sets exactly 0600. A short
  // write counts as failure, and the partial file is then removed.
  bool ok = ::fchmod(fd, 0600) == 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  ok = ::close(fd) == 0 && ok;
  if (!ok) std::filesystem::remove(file, ec);
  return ok;
}

// Compares without stopping at the first difference, so timing tells nothing of the token.
bool SameToken(const std::string& a, const std::string& b) {
  // An empty token matches nothing, not even another empty one.
  if (a.size() != b.size() || a.empty()) return false;
  unsigned char diff = 0;
  for (size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

// A browser (or anything speaking HTTP) opens with a request line; a page on the same machine
// must not be able to drive the game through a form post.
bool LooksLikeHttp(std::string_view text) {
  static const char* const kMethods[] = {"GET ",     "POST ",  "PUT ",   "HEAD ",   "DELETE ",
                                         "OPTIONS ", "PATCH ", "TRACE ", "CONNECT "};
  // The trailing space in each method lets a bare "GET " match before the rest of the request line
  // has arrived. The search below also catches other methods through the version text.
  for (std::string_view method : kMethods) {
    if (text.substr(0, method.size()) == method) return true;
  }
  return text.find(" HTTP/1.") != std::string_view::npos;
}

// Compact output keeps the answer on one line, which is how the protocol separates messages. The
// `replace` handler substitutes invalid UTF-8 where dump would otherwise throw.
std::string ErrorLine(const Json& id, const std::string& error) {
  return Json{{"id", id}, {"ok", false}, {"error", error}}.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
}

}  // namespace

// Stop joins the I/O thread; destroying a std::thread that is still joinable would terminate the
// program.
AutomationSocket::~AutomationSocket() { Stop(); }

bool AutomationSocket::Start(int port, const std::filesystem::path& tokenFolder) {
  // The token is on disk before the port opens, so a client that can connect can already read it.
  token_ = RandomToken();
  tokenFile_ = tokenFolder / kTokenFileName;
  if (token_.empty() || !WriteTokenFile(tokenFile_, token_)) {
    Log::Error("Automation socket: can't write the token file " + tokenFile_.string() + ": " + std::strerror(errno));
    return false;
  }
  listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  wakeFd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (listenFd_ < 0 || wakeFd_ < 0) {
    Log::Error(std::string("Automation socket: ") + std::strerror(errno));
    Stop();
    return false;
  }
  // Lets a restarted game bind the port again while old connections on it are still in TIME_WAIT.
  int yes = 1;
  ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);  // never reachable from other machines
  addr.sin_port = htons(static_cast<uint16_t>(port));
  if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listenFd_, 16) != 0) {
    Log::Error("Automation socket: can't listen on 127.0.0.1:" + std::to_string(port) + ": " + std::strerror(errno));
    Stop();
    return false;
  }
  // With port 0 the kernel picks the port, so the real number is read back from the socket.
  socklen_t len = sizeof addr;
  ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
  port_ = ntohs(addr.sin_port);
  // Set before the thread starts, since Run leaves its loop as soon as it sees false.
  running_ = true;
  io_ = std::thread([this] { Run(); });
  Log::Info("Automation listening on 127.0.0.1:" + std::to_string(port_) + "; token in " + tokenFile_.string());
  return true;
}

size_t AutomationSocket::connectionCount() {
  std::lock_guard lock(mutex_);
  return connections_.size();
}

// ---- The I/O thread ----

void AutomationSocket::Run() {
  std::vector<pollfd> fds;
  std::vector<uint64_t> ids;  // the connection of each entry of `fds` past the first two
  auto restUntil = std::chrono::steady_clock::time_point{};
  while (running_) {
    fds.clear();
    ids.clear();
    {
      std::lock_guard lock(mutex_);
      if (acceptPaused_ && std::chrono::steady_clock::now() >= restUntil) acceptPaused_ = false;
      fds.push_back({wakeFd_, POLLIN, 0});
      // poll ignores an entry with a negative descriptor. The listener keeps its slot that way
      // while paused, so connections still begin at index 2.
      fds.push_back({acceptPaused_ ? -1 : listenFd_, POLLIN, 0});
      for (auto& [id, c] : connections_) {
        short events = 0;
        // A connection at its request cap is not read, so further data waits in the kernel's
        // buffers and in the end holds the client back.
        if (!c.dropped && !c.closeWhenSent && c.pendingRequests < limits_.maxPendingRequests) events |= POLLIN;
        if (!c.dropped && !c.out.empty()) events |= POLLOUT;
        fds.push_back({c.fd, events, 0});
        ids.push_back(id);
      }
    }
    // The shorter wait while accepting is paused lets the 100 ms rest end roughly on time.
    // `mutex_` is free during the wait so that Pump can queue answers.
    int ready = ::poll(fds.data(), fds.size(), acceptPaused_ ? 20 : 250);
    if (ready < 0 && errno != EINTR) {
      Log::Error(std::string("Automation socket: poll failed: ") + std::strerror(errno));
      break;
    }
    std::lock_guard lock(mutex_);
    // Reading resets the eventfd's counter to zero. Left unread it would stay readable and every
    // poll would return at once.
    if (fds[0].revents & POLLIN) {
      uint64_t ignored;
      while (::read(wakeFd_, &ignored, sizeof ignored) > 0) {
      }
    }
    if (fds[1].revents & POLLIN) {
      Accept();
      if (acceptPaused_) restUntil = std::chrono::steady_clock::now() + kAcceptRest;
    }
    for (size_t i = 0; i < ids.size(); ++i) {
      auto it = connections_.find(ids[i]);
      if (it == connections_.end()) continue;
      Connection& c = it->second;
      const short revents = fds[i + 2].revents;
      if ((revents & POLLIN) && !Receive(ids[i], c)) continue;
      // A hangup that comes with POLLIN is not closed here, because bytes may remain to be read
      // before the end of the stream.
      if ((revents & (POLLERR | POLLNVAL)) || ((revents & POLLHUP) && !(revents & POLLIN))) {
        Close(ids[i], "");
        continue;
      }
      if ((revents & POLLOUT) && !Send(c)) Close(ids[i], "");
    }
    // Lines held back while a connection had its fill of requests; connections done with.
    for (auto it = connections_.begin(); it != connections_.end();) {
      uint64_t id = it->first;
      Connection& c = it->second;
      // Advanced before Close can erase the entry; erasing from a map leaves iterators to other
      // entries valid.
      ++it;
      // Lines held back by the cap are already in `in`, so poll would not report them. Pump's wake
      // brings the loop here to queue them once answers have made room.
      if (!c.dropped) TakeLines(id, c);
      if (c.dropped || (c.closeWhenSent && c.out.empty() && c.pendingRequests == 0)) Close(id, "");
    }
  }
}

void AutomationSocket::Accept() {
  for (;;) {
    int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      // The waiting client stays in the listen queue and keeps the listener readable, so polling
      // it again at once would spin until a descriptor or memory is freed.
      if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
        Log::Warning(std::string("Automation socket: can't accept a connection: ") + std::strerror(errno));
        acceptPaused_ = true;
      }
      return;
    }
    if (connections_.size() >= limits_.maxConnections) {
      std::string refusal =
          ErrorLine(Json(), "too many automation connections (" + std::to_string(limits_.maxConnections) + ")");
      // A single attempt that never blocks. MSG_NOSIGNAL turns a vanished peer into an error
      // return where SIGPIPE would end the process.
      [[maybe_unused]] ssize_t n = ::send(fd, refusal.data(), refusal.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
      ::close(fd);
      if (!refusalLogged_) {
        Log::Warning("Automation socket: refusing connections past the limit of " +
                     std::to_string(limits_.maxConnections));
        refusalLogged_ = true;
      }
      continue;
    }
    Connection c;
    c.fd = fd;
    connections_.emplace(nextConnection_++, std::move(c));
  }
}

bool AutomationSocket::Receive(uint64_t id, Connection& c) {
  char chunk[kReadChunk];
  // One read per pass, at most 64 KiB; poll reports whatever is left on the next pass, so one busy
  // client can't hold up the others.
  ssize_t n = ::recv(c.fd, chunk, sizeof chunk, MSG_DONTWAIT);
  if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return true;
  if (n <= 0) {
    // The client is done sending (or gone): answer what it asked, then close.
    c.closeWhenSent = true;
    if (n < 0) {
      Close(id, "");
      return false;
    }
    TakeLines(id, c);
    return true;
  }
  c.in.append(chunk, static_cast<size_t>(n));
  if (!c.authenticated && LooksLikeHttp(c.in)) {
    Close(id, "Automation socket: closed a connection that spoke HTTP");
    return false;
  }
  TakeLines(id, c);
  // TakeLines may have closed the connection and so destroyed `c`, which is why the id is looked
  // up before `c` is used. The limit applies only when no newline is buffered: whole lines held
  // back by the request cap may add up to more.
  if (connections_.count(id) && c.in.size() > limits_.maxLineBytes && c.in.find('\n') == std::string::npos) {
    Close(id, "Automation socket: closed a connection whose request line passed " +
                  std::to_string(limits_.maxLineBytes) + " bytes");
    return false;
  }
  return connections_.count(id) > 0;
}

// Queues whole lines up to the request cap and keeps the rest. With 62 of 64 pending on an
// authenticated connection and "a\nb\nc\n" buffered, a and b are queued and "c\n" stays. The
// consumed part is erased once at the end, not line by line.
void AutomationSocket::TakeLines(uint64_t id, Connection& c) {
  size_t start = 0;
  while (c.pendingRequests < limits_.maxPendingRequests) {
    size_t nl = c.in.find('\n', start);
    if (nl == std::string::npos) break;
    std::string line = c.in.substr(start, nl - start);
    start = nl + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!c.authenticated) {
      if (!FirstLine(id, c, line)) return;  // closed
      // The token was refused, so whatever the client sent after its first line is thrown away
      // unread.
      if (!c.authenticated) {
        c.in.clear();
        return;
      }
      continue;
    }
    if (line.find_first_not_of(" \t") == std::string::npos) continue;
    requests_.push_back(Request{id, std::move(line)});
    ++c.pendingRequests;
  }
  c.in.erase(0, start);
}

// False means the connection was closed and `c` no longer exists. A refused token still returns
// true, with `authenticated` left false, so that the error line can go out before the close.
bool AutomationSocket::FirstLine(uint64_t id, Connection& c, const std::string& line) {
  if (LooksLikeHttp(line)) {
    Close(id, "Automation socket: closed a connection that spoke HTTP");
    return false;
  }
  // Parsing without exceptions yields a value that is not an object for bad JSON, and too deep a
  // line becomes null. Both are refused like a missing token.
  Json request = JsonTextDepthWithin(line) ? Json::parse(line, nullptr, false) : Json();
  const Json* token = request.is_object() && request.contains("token") ? &request["token"] : nullptr;
  if (!token || !token->is_string() || !SameToken(token->get<std::string>(), token_)) {
    c.out += ErrorLine(Json(), "the first line of a connection must carry the token: {\"token\": \"...\"} (see " +
                                   tokenFile_.string() + ")");
    c.closeWhenSent = true;
    Log::Warning("Automation socket: refused a connection without the token");
    return true;
  }
  c.authenticated = true;
  // The first line may carry a command as well, and is then queued whole. Without one it is
  // answered here: a valid token with id 7 gets {"id":7,"ok":true,"result":true}.
  if (request.contains("cmd")) {
    requests_.push_back(Request{id, line});
    ++c.pendingRequests;
  } else {
    Json answer{{"id", request.contains("id") ? request["id"] : Json()}, {"ok", true}, {"result", true}};
    c.out += answer.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
  }
  return true;
}

// True means everything went out or the socket is full for now, in which case the rest stays in
// `out` for the next POLLOUT. False means the connection is broken.
bool AutomationSocket::Send(Connection& c) {
  while (!c.out.empty()) {
    ssize_t n = ::send(c.fd, c.out.data(), c.out.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
    if (n <= 0) return false;
    c.out.erase(0, static_cast<size_t>(n));
  }
  return true;
}

// Needs `mutex_` held. It destroys the Connection, so a reference to it must not be used
// afterwards.
void AutomationSocket::Close(uint64_t id, const std::string& why) {
  auto it = connections_.find(id);
  if (it == connections_.end()) return;
  ::close(it->second.fd);
  connections_.erase(it);
  // A slot is free again, so the next refusal starts a new run and is logged.
  refusalLogged_ = false;
  // Requests still waiting would be answered to nobody.
  std::erase_if(requests_, [id](const Request& r) { return r.connection == id; });
  if (!why.empty()) Log::Warning(why);
}

void AutomationSocket::Wake() {
  if (wakeFd_ < 0) return;
  uint64_t one = 1;
  [[maybe_unused]] ssize_t n = ::write(wakeFd_, &one, sizeof one);
}

// ---- The main thread ----

void AutomationSocket::Pump() {
  bool answered = false;
  for (;;) {
    Request r;
    {
      std::lock_guard lock(mutex_);
      if (requests_.empty()) break;
      r = std::move(requests_.front());
      requests_.pop_front();
    }
    // Runs without the lock, since a command such as `step` can take many frames and the I/O
    // thread must keep serving meanwhile.
    std::string answer = server_.HandleLine(r.line) + "\n";
    answered = true;
    std::lock_guard lock(mutex_);
    auto it = connections_.find(r.connection);
    // The client left while its command ran. Ids are not reused, so the answer can't reach a newer
    // connection.
    if (it == connections_.end()) continue;
    Connection& c = it->second;
    if (c.pendingRequests > 0) --c.pendingRequests;
    c.out += answer;
    if (c.out.size() > limits_.maxQueuedAnswerBytes) {
      // The I/O thread closes it: its descriptor may be in that thread's poll right now.
      Log::Warning("Automation socket: disconnected a client that does not read its answers (" +
                   std::to_string(c.out.size()) + " bytes queued)");
      c.dropped = true;
      c.out.clear();
      std::erase_if(requests_, [&r](const Request& q) { return q.connection == r.connection; });
    }
  }
  // One wake covers the whole batch. Without it the I/O thread might notice the answers only when
  // its poll times out, up to 250 ms later.
  if (answered) Wake();
}

void AutomationSocket::Stop() {
  // The exchange lets only one call do the wake and join. The join comes before the lock below
  // because Run needs `mutex_` to finish its pass.
  if (running_.exchange(false)) {
    Wake();
    if (io_.joinable()) io_.join();
  }
  // Answers still queued (the answer to `quit` among them) get a short while to go out.
  const auto deadline = std::chrono::steady_clock::now() + kFlushOnStop;
  std::lock_guard lock(mutex_);
  // The deadline is shared by all connections, so several slow clients together still delay the
  // stop by only about 250 ms.
  for (auto& [id, c] : connections_) {
    while (!c.out.empty() && std::chrono::steady_clock::now() < deadline) {
      if (!Send(c)) break;
      if (c.out.empty()) break;
      pollfd p{c.fd, POLLOUT, 0};
      ::poll(&p, 1, 10);
    }
    ::close(c.fd);
  }
  connections_.clear();
  requests_.clear();
  if (listenFd_ >= 0) ::close(listenFd_);
  if (wakeFd_ >= 0) ::close(wakeFd_);
  // A second Stop, such as the destructor's, then finds nothing to close and can't hit a
  // descriptor number that has since been reused.
  listenFd_ = wakeFd_ = -1;
  if (!tokenFile_.empty()) {
    std::error_code ec;
    std::filesystem::remove(tokenFile_, ec);
  }
}

}  // namespace tw
