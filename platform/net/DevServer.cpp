#include "platform/net/DevServer.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <vector>

#include <httplib.h>

#include "platform/log/Log.h"

namespace tw {

namespace {

constexpr const char* kHost = "127.0.0.1";

// Outcome of turning a request path into a file below the root.
enum class PathCheck { Inside, Outside, Missing };

// Reads the whole regular file at `path`. O_NOFOLLOW: the path is canonical, so a symlink here
// means it was swapped in after the check.
bool ReadRegularFile(const std::filesystem::path& path, std::string& contents) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return false;
  }
  contents.resize(static_cast<size_t>(info.st_size));
  size_t done = 0;
  bool ok = true;
  while (done < contents.size()) {
    const ssize_t got = ::read(fd, contents.data() + done, contents.size() - done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) ok = false;
    if (got <= 0) break;  // an error, or the file shrank while being read
    done += static_cast<size_t>(got);
  }
  contents.resize(done);
  ::close(fd);
  return ok;
}

// Whether `path` is `root` or lies below it, compared component by component so that
// "/srv/root2" does not pass for "/srv/root".
bool IsWithin(const std::filesystem::path& path, const std::filesystem::path& root) {
  auto [rootEnd, pathIt] = std::mismatch(root.begin(), root.end(), path.begin(), path.end());
  return rootEnd == root.end();
}

// Maps a URL path (already percent-decoded by httplib) to a canonical file path below `root`.
PathCheck Resolve(const std::string& urlPath, const std::filesystem::path& root, std::filesystem::path& file) {
  if (urlPath.empty() || urlPath.front() != '/' || urlPath.find('\0') != std::string::npos) return PathCheck::Outside;
  // Rebuilt from segments: an empty segment ("//etc") would otherwise make the rest absolute,
  // and "a/../.." must be refused before the filesystem is asked anything.
  std::filesystem::path relative;
  size_t start = 1;
  while (start <= urlPath.size()) {
    size_t end = urlPath.find('/', start);
    if (end == std::string::npos) end = urlPath.size();
    const std::string_view segment(urlPath.data() + start, end - start);
    if (segment == "..") return PathCheck::Outside;
    if (!segment.empty() && segment != ".") relative /= std::string(segment);
    start = end + 1;
  }
  if (relative.empty() || relative.is_absolute()) return PathCheck::Missing;
  std::error_code error;
  // canonical() follows symlinks, so a link inside the root that points elsewhere shows up here.
  file = std::filesystem::canonical(root / relative, error);
  if (error) return PathCheck::Missing;
  return IsWithin(file, root) ? PathCheck::Inside : PathCheck::Outside;
}

}  // namespace

DevServer::DevServer(std::filesystem::path root) : root_(std::move(root)) {}

DevServer::~DevServer() { Stop(); }

bool DevServer::Start(uint16_t port) {
  if (server_) return true;
  std::error_code error;
  canonRoot_ = std::filesystem::canonical(root_, error);
  if (error || !std::filesystem::is_directory(canonRoot_, error)) {
    Log::Error("DevServer: root folder " + root_.string() + " is not a readable folder");
    return false;
  }
  auto server = std::make_unique<httplib::Server>();
  // httplib's default also sets SO_REUSEPORT, which would let a second server bind the same port
  // and silently take half the connections; SO_REUSEADDR alone still allows quick restarts.
  server->set_socket_options([](int socket) {
    const int yes = 1;
    ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
  });
  // An idle keep-alive connection holds up stop() for this long, so keep it short.
  server->set_keep_alive_timeout(1);
  // Headers and body go out in separate writes; without this the body waits for the client's
  // delayed acknowledgement (some 40 ms on Linux) on every answer.
  server->set_tcp_nodelay(true);
  server->set_pre_routing_handler([](const httplib::Request& request, httplib::Response& response) {
    // Read-only: anything but GET and HEAD is refused before routing.
    if (request.method == "GET" || request.method == "HEAD") return httplib::Server::HandlerResponse::Unhandled;
    response.status = 405;
    response.set_header("Allow", "GET, HEAD");
    response.set_content("method not allowed\n", "text/plain");
    return httplib::Server::HandlerResponse::Handled;
  });
  server->Get(".*", [this](const httplib::Request& request, httplib::Response& response) { Route(request, response); });

  int bound = -1;
  if (port == 0) {
    bound = server->bind_to_any_port(kHost);
  } else if (server->bind_to_port(kHost, port)) {
    bound = port;
  }
  if (bound <= 0) {
    Log::Error("DevServer: cannot bind " + std::string(kHost) + ":" + std::to_string(port));
    return false;
  }
  port_ = static_cast<uint16_t>(bound);
  server_ = std::move(server);
  httplib::Server* running = server_.get();
  auto finished = std::make_shared<std::atomic<bool>>(false);
  thread_ = std::thread([running, finished] {
    running->listen_after_bind();
    finished->store(true);
  });
  // stop() is ignored by a server that has not entered its accept loop yet, so wait for that;
  // connections made meanwhile already queue on the bound socket.
  while (!server_->is_running() && !finished->load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  Log::Info("DevServer: serving " + canonRoot_.string() + " at " + Url("/"));
  return true;
}

void DevServer::Stop() {
  if (!server_) return;
  server_->stop();
  if (thread_.joinable()) thread_.join();
  server_.reset();
}

std::string DevServer::Url(std::string_view path) const {
  return "http://" + std::string(kHost) + ":" + std::to_string(port_) + std::string(path);
}

void DevServer::Handle(std::string path, Handler handler) {
  std::lock_guard lock(handlersMutex_);
  handlers_[std::move(path)] = std::move(handler);
}

const char* DevServer::ContentTypeFor(const std::filesystem::path& file) {
  std::string extension = file.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (extension == ".json") return "application/json";
  if (extension == ".png") return "image/png";
  if (extension == ".jpg" || extension == ".jpeg") return "image/jpeg";
  if (extension == ".txt") return "text/plain; charset=utf-8";
  if (extension == ".html" || extension == ".htm") return "text/html; charset=utf-8";
  return "application/octet-stream";
}

void DevServer::Route(const httplib::Request& request, httplib::Response& response) {
  Handler handler;
  {
    std::lock_guard lock(handlersMutex_);
    if (auto it = handlers_.find(request.path); it != handlers_.end()) handler = it->second;
  }
  // Run outside the lock: test handlers may stall for a long time.
  if (handler) {
    handler(request, response);
    return;
  }
  ServeFile(request, response);
}

void DevServer::ServeFile(const httplib::Request& request, httplib::Response& response) {
  std::filesystem::path file;
  switch (Resolve(request.path, canonRoot_, file)) {
    case PathCheck::Outside:
      Log::Warning("DevServer: refused path outside the root: " + request.path);
      response.status = 403;
      response.set_content("forbidden\n", "text/plain");
      return;
    case PathCheck::Missing:
      response.status = 404;
      response.set_content("not found\n", "text/plain");
      return;
    case PathCheck::Inside:
      break;
  }
  std::string contents;
  if (!ReadRegularFile(file, contents)) {
    // Folders and special files land here as well as unreadable ones; none of them is served.
    response.status = 404;
    response.set_content("not found\n", "text/plain");
    return;
  }
  response.status = 200;
  response.set_content(std::move(contents), ContentTypeFor(file));
}

}  // namespace tw
