/*
 * Checks a file-serving HTTP server against a temporary folder tree that has secrets and symlinks
 * placed around its root. Requests go over a plain socket, so that the path reaches the server
 * byte for byte, and the reply is split into status, headers and body. The tests cover content
 * types, refusal of paths that leave the root, handlers added at run time, and starting and
 * stopping.
 */
#include "platform/net/DevServer.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/log/Log.h"
#include "tests/support/TempFolder.h"

namespace tw {
namespace {

// What came back from one raw HTTP exchange.
struct RawResponse {
  // Stays 0 when the connection fails or the reply does not begin with an HTTP/1.1 status line.
  int status = 0;
  std::string head;  // status line and headers
  std::string body;
};

// Sends `requestLine` exactly as written (HTTP clients would tidy "..", "//" and %2e away) and
// reads the answer until the server closes the connection.
RawResponse RawRequest(uint16_t port, const std::string& requestLine) {
  RawResponse response;
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
    ::close(fd);
    return response;
  }
  // "Connection: close" makes the server hang up after its answer, which is what ends the receive
  // loop below.
  const std::string request = requestLine + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
  (void)::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
  std::string raw;
  char buffer[4096];
  // recv gives 0 when the peer closes and a negative value on an error; both end the loop with
  // what has arrived so far.
  for (ssize_t got; (got = ::recv(fd, buffer, sizeof(buffer), 0)) > 0;) raw.append(buffer, static_cast<size_t>(got));
  ::close(fd);
  // The first blank line ends the headers. Without one, `split` is npos, so everything goes to
  // `head` and `body` stays empty.
  const size_t split = raw.find("\r\n\r\n");
  response.head = raw.substr(0, split);
  if (split != std::string::npos) response.body = raw.substr(split + 4);
  // "HTTP/1.1 " is nine characters long, so the code is at positions 9 to 11: "HTTP/1.1 404 Not
  // Found" gives 404.
  if (raw.rfind("HTTP/1.1 ", 0) == 0) response.status = std::stoi(raw.substr(9, 3));
  return response;
}

class DevServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = outside_.Path() / "root";
    outside_.Write("secret.txt", kSecret);
    outside_.Write("root2/secret.txt", kSecret);  // shares the root's name as a prefix
    outside_.Write("root/ad.json", R"({"ShowAds":true})");
    outside_.Write("root/pic.png", "png bytes");
    outside_.Write("root/photo.JPG", "jpeg bytes");
    outside_.Write("root/notes.txt", "notes");
    outside_.Write("root/data.bin", "bin");
    outside_.Write("root/sub/inner.json", "[]");
    // Three links for the tests: a file outside the root, a folder outside it, and a file that
    // stays inside.
    std::filesystem::create_symlink(outside_.Path() / "secret.txt", root_ / "link-out");
    std::filesystem::create_symlink(outside_.Path(), root_ / "dir-out");
    std::filesystem::create_symlink(root_ / "sub" / "inner.json", root_ / "link-in.json");
    ASSERT_TRUE(server_.Start());
  }

  static constexpr const char* kSecret = "the secret";
  test::TempFolder outside_;
  std::filesystem::path root_;
  // Initialised from `outside_`, which must be declared earlier. `root_` is still empty at this
  // point, as SetUp fills it in, so the path is spelled out again.
  DevServer server_{outside_.Path() / "root"};
};

TEST_F(DevServerTest, ServesFilesWithTheirContentTypes) {
  // photo.JPG shows that the extension is matched whatever its case, and data.bin that an unlisted
  // extension falls back to application/octet-stream. "%2F" is decoded to a slash before the file
  // is looked up.
  const struct {
    const char* path;
    const char* body;
    const char* contentType;
  } cases[] = {
      {"/ad.json", R"({"ShowAds":true})", "application/json"},
      {"/pic.png", "png bytes", "image/png"},
      {"/photo.JPG", "jpeg bytes", "image/jpeg"},
      {"/notes.txt", "notes", "text/plain"},
      {"/data.bin", "bin", "application/octet-stream"},
      {"/sub/inner.json", "[]", "application/json"},
      {"/sub/./inner.json", "[]", "application/json"},
      {"/link-in.json", "[]", "application/json"},  // a symlink that stays inside is fine
      {"/sub%2Finner.json", "[]", "application/json"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const auto response = RawRequest(server_.Port(), std::string("GET ") + c.path);
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.body, c.body);
    // A substring match, so a parameter after the type, such as a charset, would still pass.
    EXPECT_NE(response.head.find(std::string("Content-Type: ") + c.contentType), std::string::npos) << response.head;
  }
}

TEST_F(DevServerTest, RefusesEverythingOutsideTheRoot) {
  // Percent escapes have to be decoded before the ".." check, or "%2e%2e" would slip past it. The
  // root2 folder would pass a plain comparison of path prefixes, since its name starts with the
  // root's.
  const struct {
    const char* request;
    int status;
  } cases[] = {
      {"GET /../secret.txt", 403},
      {"GET /sub/../../secret.txt", 403},
      {"GET /sub/../ad.json", 403},  // ".." is refused outright, even when it would stay inside
      {"GET /%2e%2e/secret.txt", 403},
      {"GET /%2E%2E%2Fsecret.txt", 403},
      {"GET /..%2f..%2fsecret.txt", 403},
      {"GET /../root2/secret.txt", 403},
      {"GET //etc/passwd", 404},  // read as root/etc/passwd, which does not exist
      {"GET /link-out", 403},
      {"GET /dir-out/secret.txt", 403},
      {"GET /ad.json%00.png", 403},
      {"GET /missing.json", 404},
      {"GET /sub", 404},  // folders are not listed
      {"GET /", 404},
      {"POST /ad.json", 405},
      {"PUT /ad.json", 405},
      {"DELETE /ad.json", 405},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.request);
    const auto response = RawRequest(server_.Port(), c.request);
    EXPECT_EQ(response.status, c.status);
    // Checked apart from the status, so that a refusal carrying the file's contents would fail
    // too.
    EXPECT_EQ(response.body.find(kSecret), std::string::npos);
  }
  // Created after the loop, so that the warning comes from the one request below and not from the
  // cases above.
  LogCapture log;
  RawRequest(server_.Port(), "GET /../secret.txt");
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "/../secret.txt"));
}

TEST_F(DevServerTest, ExtraHandlersAnswerBeforeFilesAndCanBeAddedWhileRunning) {
  // ad.json also exists as a file, so the 503 proves that the handler is asked first. HEAD goes to
  // the same handler, while a path without a handler still reaches the files.
  server_.Handle("/ad.json", [](const httplib::Request&, httplib::Response& res) {
    res.status = 503;
    res.set_content("busy", "text/plain");
  });
  auto response = RawRequest(server_.Port(), "GET /ad.json");
  EXPECT_EQ(response.status, 503);
  EXPECT_EQ(response.body, "busy");
  EXPECT_EQ(RawRequest(server_.Port(), "HEAD /ad.json").status, 503);
  EXPECT_EQ(RawRequest(server_.Port(), "GET /pic.png").status, 200);
}

// Uses its own suite name because GoogleTest does not let TEST and TEST_F share a suite, and these
// servers must not be started by a fixture.
TEST(DevServer, StartFailsCleanlyAndStopIsRepeatable) {
  DevServer missing("/no/such/folder/anywhere");
  EXPECT_FALSE(missing.Start());

  test::TempFolder folder;
  DevServer first(folder.Path());
  ASSERT_TRUE(first.Start());
  EXPECT_NE(first.Port(), 0);
  DevServer second(folder.Path());
  EXPECT_FALSE(second.Start(first.Port()));  // port taken
  first.Stop();
  first.Stop();
  // Status 0 is what RawRequest returns when it cannot connect.
  EXPECT_EQ(RawRequest(first.Port(), "GET /").status, 0);  // nothing listens any more
}

}  // namespace
}  // namespace tw
