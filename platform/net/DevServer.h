#pragma once
// A small HTTP server for development and tests: serves the files under a root folder read-only
// (GET and HEAD) on 127.0.0.1, on its own threads. Paths that would leave the root (`..`, absolute
// paths, symlinks pointing outside) are refused with 403. Extra handlers registered with Handle()
// answer exact paths before the files do; tests use them to play failing servers.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace httplib {
struct Request;
struct Response;
class Server;
}  // namespace httplib

namespace tw {

class DevServer {
 public:
  // Answers one request; runs on one of the server's threads.
  using Handler = std::function<void(const httplib::Request& request, httplib::Response& response)>;

  // Serves `root` (resolved on Start). Nothing listens until Start().
  explicit DevServer(std::filesystem::path root);
  // Stops the server.
  ~DevServer();
  DevServer(const DevServer&) = delete;
  DevServer& operator=(const DevServer&) = delete;

  // Binds 127.0.0.1:`port` (0 picks a free port) and starts serving. False, logged, when the root
  // does not exist or the port cannot be bound.
  bool Start(uint16_t port = 0);
  // Stops listening and joins the server's threads. Safe to call more than once.
  void Stop();
  // The bound port, 0 before Start().
  uint16_t Port() const { return port_; }
  // "http://127.0.0.1:<port>" followed by `path` (which should start with '/').
  std::string Url(std::string_view path) const;
  // Makes GET `path` (exact match, e.g. "/fail500") answered by `handler`. Any thread, any time.
  void Handle(std::string path, Handler handler);

  // Content type sent for a file, chosen by its extension.
  static const char* ContentTypeFor(const std::filesystem::path& file);

 private:
  // Server thread: a registered handler for the path, else the file.
  void Route(const httplib::Request& request, httplib::Response& response);
  // Server thread: the file below the root named by the path, or 403/404.
  void ServeFile(const httplib::Request& request, httplib::Response& response);

  std::filesystem::path root_;               // as given
  std::filesystem::path canonRoot_;          // canonical, set by Start()
  std::unique_ptr<httplib::Server> server_;  // present while started
  std::thread thread_;                       // runs the accept loop
  uint16_t port_ = 0;

  std::mutex handlersMutex_;                              // guards handlers_
  std::map<std::string, Handler, std::less<>> handlers_;  // exact path -> handler
};

}  // namespace tw
