/*
 * Drives an asynchronous HTTP client against a local server whose handlers fail, stall, redirect
 * or send too much. Results reach their callbacks only when the test calls DeliverCompleted, so
 * PumpUntil plays the part of the main loop and Fetch wraps one whole request. The tests cover how
 * outcomes are classified, what handles do when dropped, cancelled or moved, the client's
 * destruction and offline mode. Stalled handlers wait for a flag that TearDown sets before it
 * destroys the client and stops the server.
 */
#include "platform/net/WebClient.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "platform/log/Log.h"
#include "platform/net/DevServer.h"
#include "platform/net/Reachability.h"
#include "tests/platform/net/RefusingPort.h"
#include "tests/platform/net/TestImages.h"
#include "tests/support/TempFolder.h"

namespace tw {
namespace {

using namespace std::chrono_literals;

// Chosen to lie above the client's text limit.
constexpr size_t kThreeMiB = 3 * 1024 * 1024;

using test::RefusingPort;

class WebClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_.Write("ad.json", kAdJson);
    folder_.Write("pic.png", test::EncodePng(3, 2, test::PatternPixels(3, 2)));
    folder_.Write("photo.jpg", test::EncodeJpeg(16, 8, test::PatternPixels(16, 8)));
    // Over the text cap, under the picture cap, and a real picture.
    folder_.Write("big.png", BigPng());

    server_.Handle("/fail500", [](const httplib::Request&, httplib::Response& res) {
      res.status = 500;
      res.set_content("server broke", "text/plain");
    });
    // Counts the entry first, so a test can wait until its request is really inside the handler,
    // then holds the answer until `release_` is set. It runs on a server thread, hence the
    // atomics.
    server_.Handle("/stall", [this](const httplib::Request&, httplib::Response& res) {
      ++stallsEntered_;
      // Bounded so that a broken test cannot hang the server's shutdown.
      for (int i = 0; i < 1000 && !release_; ++i) std::this_thread::sleep_for(10ms);
      res.set_content("late", "text/plain");
    });
    // set_content sends a Content-Length, so the client can refuse this body by its declared size.
    server_.Handle("/big", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(kThreeMiB, 'x'), "application/octet-stream");
    });
    server_.Handle("/bigchunked", [](const httplib::Request&, httplib::Response& res) {
      // No Content-Length: only the client's running count can stop this one.
      auto sent = std::make_shared<size_t>(0);
      // The provider runs after the handler has returned, so the count lives in a shared_ptr that
      // the lambda owns. Each call sends 64 KiB: 48 calls reach 3 MiB and the 49th ends the body.
      res.set_chunked_content_provider("text/plain", [sent](size_t, httplib::DataSink& sink) {
        if (*sent >= kThreeMiB) {
          sink.done();
          return true;
        }
        const std::string chunk(64 * 1024, 'y');
        *sent += chunk.size();
        // Returns false once the client has hung up, which ends the transfer early.
        return sink.write(chunk.data(), chunk.size());
      });
    });
    server_.Handle("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
    server_.Handle("/to-file",
                   [](const httplib::Request&, httplib::Response& res) { res.set_redirect("file:///etc/hostname"); });
    server_.Handle("/to-ad", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/ad.json"); });
    ASSERT_TRUE(server_.Start());
  }

  void TearDown() override {
    // Lets stalled handlers finish at their next 10 ms check; otherwise the server's stop would
    // have to wait for them.
    release_ = true;
    // The client goes first: its idle keep-alive connections would otherwise hold up the server's stop.
    client_.reset();
    server_.Stop();
  }

  // Pumps DeliverCompleted (as the main loop would each frame) until `done` holds. The bound only
  // keeps a broken client from hanging the run; every request here ends well within it.
  template <typename Predicate>
  static bool PumpUntil(WebClient& client, Predicate done) {
    // At most 3000 rounds of 10 ms, about 30 seconds. The second check of `done` saves a sleep
    // when the delivery has just satisfied it.
    for (int frame = 0; frame < 3000 && !done(); ++frame) {
      client.DeliverCompleted();
      if (!done()) std::this_thread::sleep_for(10ms);
    }
    // Asked again instead of returning true, so that running out of rounds reports false.
    return done();
  }

  // Sends one request and blocks until its callback has run. `handle` is destroyed before
  // `result`, so the request is given up before the variable its callback writes to is gone.
  static WebResult Fetch(WebClient& client, const std::string& url, bool texture = false) {
    std::optional<WebResult> result;
    auto onDone = [&result](const WebResult& r) { result = r; };
    auto handle = texture ? client.GetTexture(url, onDone) : client.GetText(url, onDone);
    EXPECT_TRUE(PumpUntil(client, [&] { return result.has_value(); })) << "no answer for " << url;
    EXPECT_FALSE(handle.IsPending());
    return result.value_or(WebResult{});
  }

  // Encoded once: compressing 3 MiB of noise is the slowest step of the fixture.
  static const std::string& BigPng() {
    // 1024 x 768 x 4 bytes is exactly 3 MiB, and noise does not compress, so the file ends up
    // slightly larger than that.
    static const std::string png = test::EncodePng(1024, 768, test::NoisePixels(1024, 768));
    return png;
  }

  static WebClientLimits ShortLimits() {
    WebClientLimits limits;
    limits.connectTimeout = 2000ms;
    // Short enough for the stall case to end quickly, while the connect limit stays generous.
    limits.requestTimeout = 300ms;
    return limits;
  }

  static constexpr const char* kAdJson = R"({"BundleId":"com.x","ShowAds":true,"Delay":"30"})";

  test::TempFolder folder_;
  DevServer server_{folder_.Path()};
  std::atomic<bool> release_{false};
  std::atomic<int> stallsEntered_{0};
  // An optional so that TearDown can destroy the client before the server stops; std::in_place
  // builds it at once with default limits.
  std::optional<WebClient> client_{std::in_place};
};

TEST_F(WebClientTest, TextGetDeliversBodyOnTheMainThread) {
  const auto mainThread = std::this_thread::get_id();
  std::optional<WebResult> first;
  std::optional<WebResult> chained;
  std::thread::id calledOn;
  // Declared outside the callback because a handle local to it would cancel the second request as
  // soon as the callback returned.
  WebRequestHandle chainedHandle;
  // Starting a request from inside a callback must not deadlock the delivery.
  auto handle = client_->GetText(server_.Url("/to-ad"), [&](const WebResult& r) {
    first = r;
    calledOn = std::this_thread::get_id();
    chainedHandle = client_->GetText(server_.Url("/ad.json"), [&](const WebResult& c) { chained = c; });
  });
  // The second request starts inside the first callback, so once `chained` is set, `first` is set
  // too and both can be dereferenced below.
  ASSERT_TRUE(PumpUntil(*client_, [&] { return chained.has_value(); }));
  EXPECT_EQ(calledOn, mainThread);
  for (const auto& r : {*first, *chained}) {
    EXPECT_EQ(r.kind, WebResultKind::Success) << r.error;
    EXPECT_EQ(r.httpStatus, 200);
    EXPECT_EQ(r.text, kAdJson);
    EXPECT_TRUE(r.error.empty());
  }
}

TEST_F(WebClientTest, TexturesDecodeToRgba) {
  auto png = Fetch(*client_, server_.Url("/pic.png"), true);
  ASSERT_EQ(png.kind, WebResultKind::Success) << png.error;
  EXPECT_EQ(png.image.width, 3);
  EXPECT_EQ(png.image.height, 2);
  // PNG is lossless, so the pixels must match exactly. For the JPEG only the dimensions and the
  // buffer size are compared.
  EXPECT_EQ(png.image.pixels, test::PatternPixels(3, 2));
  EXPECT_TRUE(png.text.empty());

  auto jpeg = Fetch(*client_, server_.Url("/photo.jpg"), true);
  ASSERT_EQ(jpeg.kind, WebResultKind::Success) << jpeg.error;
  EXPECT_EQ(jpeg.image.width, 16);
  EXPECT_EQ(jpeg.image.height, 8);
  EXPECT_EQ(jpeg.image.pixels.size(), 16u * 8u * 4u);

  // A picture over the text cap still fits the picture cap.
  auto big = Fetch(*client_, server_.Url("/big.png"), true);
  ASSERT_EQ(big.kind, WebResultKind::Success) << big.error;
  EXPECT_EQ(big.image.width, 1024);
}

TEST_F(WebClientTest, FailuresAreClassified) {
  RefusingPort refusing;
  // A second client for the stall case alone, so that the short timeout cannot disturb the other
  // cases.
  WebClient quick(ShortLimits());
  struct Case {
    const char* name;
    std::string url;
    bool texture;
    bool shortLimits;
    WebResultKind kind;
    // The last status received: 0 if no response came, 302 if a redirect could not be followed,
    // and 200 if the response was fine but its body was refused.
    long httpStatus;
  };
  const Case cases[] = {
      {"500", server_.Url("/fail500"), false, false, WebResultKind::ProtocolError, 500},
      {"500 picture", server_.Url("/fail500"), true, false, WebResultKind::ProtocolError, 500},
      {"404", server_.Url("/nothing-here.json"), false, false, WebResultKind::ProtocolError, 404},
      {"stall past the timeout", server_.Url("/stall"), false, true, WebResultKind::ConnectionError, 0},
      {"3 MiB text, declared length", server_.Url("/big"), false, false, WebResultKind::DataProcessingError, 200},
      {"3 MiB text, chunked", server_.Url("/bigchunked"), false, false, WebResultKind::DataProcessingError, 200},
      {"big PNG as text", server_.Url("/big.png"), false, false, WebResultKind::DataProcessingError, 200},
      {"3 MiB non-picture", server_.Url("/big"), true, false, WebResultKind::DataProcessingError, 200},
      {"JSON as picture", server_.Url("/ad.json"), true, false, WebResultKind::DataProcessingError, 200},
      {"redirect loop", server_.Url("/loop"), false, false, WebResultKind::ConnectionError, 302},
      {"redirect to file://", server_.Url("/to-file"), false, false, WebResultKind::ConnectionError, 302},
      {"file:// URL", "file:///etc/hostname", false, false, WebResultKind::ConnectionError, 0},
      {"refused", "http://127.0.0.1:" + std::to_string(refusing.Port()) + "/ad.json", false, false,
       WebResultKind::ConnectionError, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh capture for each case, so that the count below means exactly one warning per failed
    // request.
    LogCapture log;
    const auto result = Fetch(c.shortLimits ? quick : *client_, c.url, c.texture);
    EXPECT_EQ(result.kind, c.kind) << WebResultKindName(result.kind) << ": " << result.error;
    EXPECT_EQ(result.httpStatus, c.httpStatus);
    EXPECT_FALSE(result.error.empty());
    EXPECT_TRUE(result.image.pixels.empty());
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    // The warning names the URL that was asked for, even when the failure happened on a redirect.
    EXPECT_TRUE(log.Contains(LogLevel::Warning, c.url));
  }
  // The error body of a failed text request is kept for diagnosis.
  EXPECT_EQ(Fetch(*client_, server_.Url("/fail500")).text, "server broke");
}

TEST_F(WebClientTest, DroppedOrCancelledRequestsNeverCallBack) {
  bool stalledCalled = false;
  {
    auto stalled = client_->GetText(server_.Url("/stall"), [&](const WebResult&) { stalledCalled = true; });
    // Waits until the server is handling the request, so that the handle is dropped during the
    // transfer and not before it was sent.
    ASSERT_TRUE(PumpUntil(*client_, [&] { return stallsEntered_ > 0; }));
  }  // dropped mid-transfer

  // Two requests that finish together: the first callback to run cancels the other, which by
  // then has usually finished and waits in the same delivery batch.
  int called = 0;
  // Both handles are declared before either callback, since each callback cancels the other
  // request.
  WebRequestHandle a;
  WebRequestHandle b;
  a = client_->GetText(server_.Url("/ad.json"), [&](const WebResult&) {
    ++called;
    b.Cancel();
  });
  b = client_->GetText(server_.Url("/ad.json"), [&](const WebResult&) {
    ++called;
    a.Cancel();
  });
  // Gives both requests time to finish while nothing is being delivered, so that they are likely
  // to wait in the same batch.
  std::this_thread::sleep_for(50ms);
  ASSERT_TRUE(PumpUntil(*client_, [&] { return called > 0; }));
  // One request is finished because its callback ran, the other because it was cancelled; neither
  // counts as pending.
  EXPECT_FALSE(a.IsPending());
  EXPECT_FALSE(b.IsPending());

  // A later request finishing proves the worker moved on; the cancelled ones stay silent.
  release_ = true;
  EXPECT_EQ(Fetch(*client_, server_.Url("/ad.json")).kind, WebResultKind::Success);
  for (int frame = 0; frame < 10; ++frame) client_->DeliverCompleted();
  EXPECT_FALSE(stalledCalled);
  // Exactly one: whichever callback ran first silenced the other.
  EXPECT_EQ(called, 1);
}

TEST_F(WebClientTest, MovedHandleKeepsTheRequestAndAssignmentCancelsTheOldOne) {
  bool firstCalled = false;
  bool secondCalled = false;
  auto handle = client_->GetText(server_.Url("/stall"), [&](const WebResult&) { firstCalled = true; });
  WebRequestHandle moved = std::move(handle);
  // Moving leaves the source handle empty, so destroying it later does not cancel the request that
  // `moved` now holds.
  EXPECT_FALSE(handle.IsPending());
  EXPECT_TRUE(moved.IsPending());
  // Assigning over a live handle cancels its old request, here the stalled one.
  moved = client_->GetText(server_.Url("/ad.json"), [&](const WebResult&) { secondCalled = true; });
  ASSERT_TRUE(PumpUntil(*client_, [&] { return secondCalled; }));
  release_ = true;
  // The stalled handler is now free to answer, and these rounds would bring out a late callback if
  // the old request were still alive.
  for (int frame = 0; frame < 10; ++frame) client_->DeliverCompleted();
  EXPECT_FALSE(firstCalled);
}

TEST_F(WebClientTest, DestroyingTheClientStopsInFlightRequests) {
  bool called = false;
  // Declared outside the block, so that it is still there after its client has been destroyed.
  WebRequestHandle outlivesClient;
  {
    // A client of its own, destroyed while `release_` is still false: the destructor has to break
    // off the stalled transfer, as no answer is about to end it.
    WebClient client;
    outlivesClient = client.GetText(server_.Url("/stall"), [&](const WebResult&) { called = true; });
    auto finished = client.GetText(server_.Url("/ad.json"), [&](const WebResult&) { called = true; });
    ASSERT_TRUE(PumpUntil(client, [&] { return stallsEntered_ > 0; }));
  }  // must return although one transfer is stalled and another may wait undelivered
  EXPECT_FALSE(called);
  outlivesClient.Cancel();  // the client is gone; the handle must not reach for it
  EXPECT_FALSE(outlivesClient.IsPending());
}

// Other tests fetch with the default options; this one shows that turning the switch off leaves
// the outcome the same.
TEST_F(WebClientTest, ExpectSwitchStillFetches) {
  std::optional<WebResult> result;
  auto handle = client_->GetText(
      server_.Url("/ad.json"), [&](const WebResult& r) { result = r; }, WebOptions{.expect100Continue = false});
  ASSERT_TRUE(PumpUntil(*client_, [&] { return result.has_value(); }));
  EXPECT_EQ(result->kind, WebResultKind::Success) << result->error;
}

TEST_F(WebClientTest, OfflineRequestsFailWithoutReachingTheServer) {
  // Counted on a server thread and read here, hence atomic. It shows whether a request reached the
  // server at all.
  std::atomic<int> served{0};
  server_.Handle("/count", [&served](const httplib::Request&, httplib::Response& res) {
    ++served;
    res.set_content("here", "text/plain");
  });
  // The probe always says online, so the override alone decides the answer.
  Reachability reachability([] { return true; }, [] { return std::chrono::steady_clock::now(); });
  // The client is given a pointer, so `reachability` is declared first and outlives it.
  WebClient client({}, &reachability);

  reachability.SetOverride(false);
  LogCapture log;
  bool calledInside = false;
  std::optional<WebResult> offline;
  auto handle = client.GetText(server_.Url("/count"), [&](const WebResult& r) { offline = r; });
  // Read right after GetText returns: even a failure known at once must wait for DeliverCompleted
  // and not call back from inside the call.
  calledInside = offline.has_value();
  // This pumps the same client, so the /count answer may already arrive here; the wait below
  // covers the case where it has not.
  auto picture = Fetch(client, server_.Url("/pic.png"), true);
  ASSERT_TRUE(PumpUntil(client, [&] { return offline.has_value(); }));
  EXPECT_FALSE(calledInside);
  EXPECT_EQ(offline->kind, WebResultKind::ConnectionError);
  EXPECT_EQ(offline->error, WebClient::kOfflineError);
  EXPECT_EQ(offline->httpStatus, 0);
  EXPECT_EQ(picture.kind, WebResultKind::ConnectionError);
  EXPECT_TRUE(picture.image.pixels.empty());
  EXPECT_TRUE(log.Contains(LogLevel::Warning, server_.Url("/count")));
  EXPECT_EQ(served.load(), 0);

  // Back online, the same client reaches the same server.
  reachability.SetOverride(true);
  const WebResult online = Fetch(client, server_.Url("/count"));
  EXPECT_EQ(online.kind, WebResultKind::Success) << online.error;
  EXPECT_EQ(served.load(), 1);
}

}  // namespace
}  // namespace tw
