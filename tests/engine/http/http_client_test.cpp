// The HTTP client against the house-ad development server: text, pictures,
// caps, refused redirects, stalls, cancelling and owners destroyed meanwhile,
// all while a scene keeps stepping with short frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/http/http_picture.h"
#include "engine/http/http_system.h"
#include "tools/house_ad_server/house_ad_server.h"
#include "tools/house_ad_server/png_art.h"

namespace engine {
namespace {

using Clock = std::chrono::steady_clock;

// Far below any hostile reply's length, far above a frame's normal cost.
constexpr double kNeverBlockedMs = 400;

// Gives each test its own server on a free port and its own scene with an HttpSystem. Requests
// start through client(), but their callbacks run while the scene is stepped, so a test waits by
// stepping until its reply has been stored. The callbacks write to locals captured by reference,
// so those locals must stay alive for as long as the scene is stepped with the request pending.
class HttpClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    house_ad::HouseAdServer::Options options;
    options.campaigns = AA_HOUSE_AD_CAMPAIGNS;
    server = std::make_unique<house_ad::HouseAdServer>(options);
    // Port 0 lets the system choose a free port, so baseUrl() is usable only after this.
    ASSERT_TRUE(server->start(0));
    http = scene->addSystem<HttpSystem>();
  }
  // The client goes first, closing its kept-alive connections, so the server
  // stops at once.
  void TearDown() override {
    scene.reset();
    server->stop();
  }

  HttpClient& client() { return http->client(); }
  std::string url(const std::string& path) const { return server->baseUrl() + path; }

  // Steps the scene (1/60 s of game time a frame) until `done` or the wall
  // clock reaches `limitSeconds`; records the longest frame.
  template <class Done>
  double stepUntil(Done done, double limitSeconds = 8) {
    // done() is tested before each step, so a condition already met costs no frame. The elapsed
    // time is returned on a timeout too, so callers must check their own reply.
    auto start = Clock::now();
    while (!done()) {
      double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
      if (elapsed > limitSeconds) break;
      auto before = Clock::now();
      scene->step(1.0f / 60);
      longestFrameMs = std::max(longestFrameMs, std::chrono::duration<double, std::milli>(Clock::now() - before).count());
      // Leaves the server wall time to answer, as game time runs on without it.
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
  }

  std::optional<HttpResponse> fetch(const std::string& path, HttpBodyKind kind = HttpBodyKind::Text) {
    // Stays empty when no reply comes within the 8 s limit, which callers test first.
    std::optional<HttpResponse> reply;
    client().get(url(path), kind, [&](const HttpResponse& r) { reply = r; });
    stepUntil([&] { return reply.has_value(); });
    return reply;
  }

  // Members are destroyed in reverse order, server before scene, so TearDown resets the scene by
  // hand.
  std::unique_ptr<Scene> scene = std::make_unique<Scene>();
  // Owned by the scene and no longer valid once TearDown has reset it.
  HttpSystem* http = nullptr;
  std::unique_ptr<house_ad::HouseAdServer> server;
  double longestFrameMs = 0;
};

TEST_F(HttpClientTest, TextReplyArrivesAtDeliverEvents) {
  std::optional<HttpResponse> reply;
  client().getText(url("/get_ads?bundle=a.b&publisher_id=1234567"), [&](const HttpResponse& r) { reply = r; });
  EXPECT_FALSE(reply) << "a callback never runs inside get()";
  stepUntil([&] { return reply.has_value(); });
  ASSERT_TRUE(reply);
  EXPECT_FALSE(reply->networkError) << reply->error;
  EXPECT_EQ(reply->status, 200);
  // The advert's picture address is built on the server's own base address, including the port
  // chosen at start.
  EXPECT_NE(reply->text().find("\"ImgMain\":\"" + server->baseUrl() + "/images/"), std::string::npos) << reply->text();
  EXPECT_EQ(server->adRequests(), 1);
  EXPECT_EQ(client().pendingCount(), 0u);
}

TEST_F(HttpClientTest, HttpErrorStatusIsABodyNotANetworkError) {
  auto reply = fetch("/images/none.png");
  ASSERT_TRUE(reply);
  // networkError is for transfers that failed; a 404 is a complete reply, so the status carries
  // it.
  EXPECT_FALSE(reply->networkError);
  EXPECT_EQ(reply->status, 404);
}

TEST_F(HttpClientTest, PictureDecodesAfterTheSizeCheck) {
  auto reply = fetch("/images/quiz_night_main.png", HttpBodyKind::Picture);
  ASSERT_TRUE(reply);
  ASSERT_FALSE(reply->networkError) << reply->error;
  auto texture = decodeDownloadedPicture(reply->body, reply->url);
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->width(), 256);
  EXPECT_EQ(texture->height(), 256);
}

TEST_F(HttpClientTest, HugePictureHeaderIsRefusedBeforeDecoding) {
  auto reply = fetch("/hostile/huge.png", HttpBodyKind::Picture);
  ASSERT_TRUE(reply);
  ASSERT_FALSE(reply->networkError);
  int w = 0, h = 0;
  // Reading the header gives the size without decoding: at 4 bytes a pixel, 100000 x 100000 would
  // need 40 GB.
  ASSERT_TRUE(pictureHeaderSize(reply->body, &w, &h));
  EXPECT_EQ(w, 100000);
  LogCapture logs;
  EXPECT_EQ(decodeDownloadedPicture(reply->body, "huge"), nullptr);
  EXPECT_TRUE(logs.contains("100000x100000 is larger than 2048x2048"));
  // One pixel over the limit on a single side is enough to refuse.
  EXPECT_EQ(decodeDownloadedPicture(house_ad::drawSamplePng(2049, 8, 0), "wide"), nullptr);
  EXPECT_EQ(decodeDownloadedPicture({'n', 'o', 'p', 'e'}, "text"), nullptr);
}

// Each hostile reply must end, with a network error where the client should
// refuse it, within 5 s of wall time, and the frame loop must never wait on
// the transfer: a client that did would hold one frame for most of a reply
// that takes seconds. The bound is loose so a loaded or sanitised build
// passes; the 33 ms frame budget itself is measured by http_bench.
TEST_F(HttpClientTest, HostileRepliesEndQuicklyWithoutLongFrames) {
  // error is a part of the expected message, and the empty text matches any. The body cap follows
  // the kind, 1048576 bytes for text and 4194304 for pictures, so endless appears twice. Three
  // hops pass and the fourth is refused.
  struct Case {
    const char* path;
    HttpBodyKind kind;
    bool networkError;
    const char* error;
  } cases[] = {
      {"/hostile/drip", HttpBodyKind::Text, true, "too slow"},
      {"/hostile/endless", HttpBodyKind::Text, true, "reply larger than 1048576 bytes"},
      {"/hostile/endless", HttpBodyKind::Picture, true, "reply larger than 4194304 bytes"},
      {"/hostile/big_text", HttpBodyKind::Text, true, "reply larger than 1048576 bytes"},
      {"/hostile/redirect_ftp", HttpBodyKind::Text, true, "ftp"},
      {"/hostile/redirect_file", HttpBodyKind::Text, true, "file"},
      {"/hops/3", HttpBodyKind::Text, false, ""},
      {"/hops/4", HttpBodyKind::Text, true, "Maximum (3) redirects"},
      {"/get_ads?mode=malformed", HttpBodyKind::Text, false, ""},
      {"/get_ads?mode=not_match", HttpBodyKind::Text, false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    LogCapture logs;
    // Kept in the fixture and only ever raised by stepUntil, so each row has to start it again
    // from zero.
    longestFrameMs = 0;
    std::optional<HttpResponse> reply;
    client().get(url(c.path), c.kind, [&](const HttpResponse& r) { reply = r; });
    double seconds = stepUntil([&] { return reply.has_value(); });
    ASSERT_TRUE(reply);
    EXPECT_LT(seconds, 5.0);
    EXPECT_LT(longestFrameMs, kNeverBlockedMs);
    EXPECT_EQ(reply->networkError, c.networkError) << reply->error;
    EXPECT_NE(reply->error.find(c.error), std::string::npos) << reply->error;
    if (c.networkError) {
      EXPECT_TRUE(reply->body.empty()) << "a failed transfer hands out no half body";
      EXPECT_TRUE(logs.contains("failed")) << "the failure is logged";
    }
  }
}

// A large reply under its cap comes in over several polls, whole.
TEST_F(HttpClientTest, LargeReplyIsSpreadOverFramesAndArrivesWhole) {
  std::optional<HttpResponse> reply;
  // The server sends 2 MiB, above the text cap but under the 4 MiB picture cap, so the same path
  // succeeds here.
  client().getPicture(url("/hostile/big_text"), [&](const HttpResponse& r) { reply = r; });
  int frames = 0;
  stepUntil([&] {
    ++frames;
    return reply.has_value();
  });
  ASSERT_TRUE(reply);
  ASSERT_FALSE(reply->networkError) << reply->error;
  ASSERT_EQ(reply->body.size(), 2u << 20);
  EXPECT_EQ(std::count(reply->body.begin(), reply->body.end(), 'b'), 2 << 20);
  // If one poll takes in no more than its budget, 2097152 bytes need at least size over budget in
  // polls: 8 for a budget of 262144, say.
  EXPECT_GE(frames, static_cast<int>((2u << 20) / client().limits().pollBudgetBytes));
}

TEST_F(HttpClientTest, TotalTimeoutEndsAReplyThatKeepsTrickling) {
  // With the default limits the drip ends as too slow, so that limit is lowered to let the 600 ms
  // total limit end it instead.
  HttpLimits limits;
  limits.totalTimeoutMs = 600;
  limits.lowSpeedBytesPerSecond = 1;  // the drip is fast enough for this
  client().setLimits(limits);
  LogCapture logs;
  std::optional<HttpResponse> reply;
  client().getText(url("/hostile/drip"), [&](const HttpResponse& r) { reply = r; });
  double seconds = stepUntil([&] { return reply.has_value(); });
  ASSERT_TRUE(reply);
  EXPECT_TRUE(reply->networkError);
  EXPECT_NE(reply->error.find("timed out"), std::string::npos) << reply->error;
  EXPECT_LT(seconds, 2.0);
}

TEST_F(HttpClientTest, OnlyHttpAndHttpsAreFetched) {
  LogCapture logs;
  int calls = 0;
  for (const char* bad : {"ftp://127.0.0.1/x", "file:///etc/passwd", "gopher://x", "javascript:alert(1)", ""}) {
    client().getText(bad, [&](const HttpResponse& r) {
      ++calls;
      EXPECT_TRUE(r.networkError);
    });
  }
  EXPECT_EQ(calls, 0) << "refusals are delivered from poll, never inside get";
  // One step delivers all five refusals, since none of them has to wait for the network.
  scene->step(1.0f / 60);
  EXPECT_EQ(calls, 5);
  EXPECT_TRUE(logs.contains("only http and https"));
  EXPECT_TRUE(HttpClient::isAllowedUrl("HTTPS://example.com"));
}

TEST_F(HttpClientTest, CancelledRequestNeverCallsBack) {
  bool called = false;
  HttpRequestId id = client().getText(url("/hostile/drip"), [&](const HttpResponse&) { called = true; });
  for (int i = 0; i < 10; ++i) scene->step(1.0f / 60);
  EXPECT_TRUE(client().cancel(id));
  // The id is spent after the first cancel, so a second one reports false.
  EXPECT_FALSE(client().cancel(id));
  EXPECT_EQ(client().pendingCount(), 0u);
  for (int i = 0; i < 10; ++i) scene->step(1.0f / 60);
  EXPECT_FALSE(called);
}

TEST_F(HttpClientTest, CallbackMayCancelAnotherFinishedRequest) {
  LogCapture logs;
  // Filled in after the first callback is made. Capturing it by reference works because callbacks
  // wait for the step, when the id is known.
  HttpRequestId second = 0;
  int firstCalls = 0, secondCalls = 0;
  // Both addresses are refused at once, so both results are queued for the same step and the first
  // callback can drop the second.
  client().getText("ftp://a", [&](const HttpResponse&) {
    ++firstCalls;
    EXPECT_TRUE(client().cancel(second));
  });
  second = client().getText("ftp://b", [&](const HttpResponse&) { ++secondCalls; });
  scene->step(1.0f / 60);
  EXPECT_EQ(firstCalls, 1);
  EXPECT_EQ(secondCalls, 0);
}

struct Owner : Component {};

TEST_F(HttpClientTest, DestroyedOwnerGetsNoCallback) {
  Node* node = scene->createNode("Banner");
  auto* owner = node->addComponent<Owner>();
  int kept = 0, dropped = 0;
  client().getText(url("/hops/0"), [&](const HttpResponse&) { ++dropped; }, owner);
  client().getText(url("/hops/0"), [&](const HttpResponse&) { ++kept; }, scene->createNode("Other"));
  scene->destroy(node);
  // Also waits for pendingCount() to reach 0, because a late callback for the destroyed owner
  // could otherwise be missed.
  stepUntil([&] { return kept > 0 && client().pendingCount() == 0; });
  EXPECT_EQ(kept, 1);
  EXPECT_EQ(dropped, 0);
}

TEST_F(HttpClientTest, ClosedPortIsANetworkError) {
  int port = server->port();
  // TearDown stops the server again, so stop() has to accept a second call.
  server->stop();
  LogCapture logs;
  std::optional<HttpResponse> reply;
  client().getText("http://127.0.0.1:" + std::to_string(port) + "/get_ads?ifa=secret-advertising-id",
                   [&](const HttpResponse& r) { reply = r; });
  stepUntil([&] { return reply.has_value(); });
  ASSERT_TRUE(reply);
  EXPECT_TRUE(reply->networkError);
  EXPECT_TRUE(logs.contains("/get_ads?")) << "the failure is logged";
  EXPECT_FALSE(logs.contains("secret-advertising-id")) << "but never the address's query";
}

}  // namespace
}  // namespace engine
