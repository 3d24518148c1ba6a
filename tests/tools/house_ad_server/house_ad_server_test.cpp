// The house-ad development server: campaigns in turn with absolute
// addresses, tracking counts, pictures, refusals, and a prompt stop.
#include <gtest/gtest.h>

#include <httplib.h>
#include <nlohmann/json.hpp>
#include <zlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "tools/house_ad_server/hostile_pictures.h"
#include "tools/house_ad_server/house_ad_server.h"

namespace house_ad {
namespace {

namespace fs = std::filesystem;

// The target is kept already percent-escaped because one test compares lastAdTarget() with this
// very string. A client or server that decoded or re-encoded %20 or %3A along the way would fail
// there.
const char* kQuery =
    "/get_ads?placementwidth=512&placementheight=512&os=Linux%206.1&devicemodel=Desk%20Top&ifa=&deviceid=abc"
    "&appname=Answer%20Arena&bundle=com.answerarena.dev&appversion=0.1.0&publisher_id=1234567"
    "&channel=com.answerarena.dev%3A512x512&adtype=native";

// The campaign folder defaults to the path the build passes in as a macro. With no mode given the
// server answers with ordinary campaigns.
HouseAdServer::Options options(fs::path campaigns = AA_HOUSE_AD_CAMPAIGNS, std::string mode = {}) {
  HouseAdServer::Options o;
  o.campaigns = std::move(campaigns);
  o.mode = std::move(mode);
  return o;
}

// A server on a free port and a client for it.
struct Running {
  // Declaration order matters here, since members are initialised from top to bottom. The
  // initialiser of client calls start(), which uses server, and stores the result in http. If http
  // were declared after client, its own initialisation would come after that assignment and leave
  // client dangling.
  HouseAdServer server;
  std::unique_ptr<httplib::Client> http;
  httplib::Client& client = *(http = start());
  explicit Running(HouseAdServer::Options o = options()) : server(std::move(o)) {}

 private:
  std::unique_ptr<httplib::Client> start() {
    // Port 0 lets the system choose a free port, so port() can be read only after start(). EXPECT
    // is used because ASSERT cannot return from a function that has a return value.
    EXPECT_TRUE(server.start(0));
    return std::make_unique<httplib::Client>("127.0.0.1", server.port());
  }
};

TEST(HouseAdServer, ServesCampaignsInTurnWithAbsoluteAddresses) {
  Running r;
  ASSERT_TRUE(r.server.running());
  ASSERT_EQ(r.server.campaignCount(), 3u);
  // A set drops duplicates, so three replies leave three entries only if no campaign came twice.
  // Their order is left open.
  std::set<std::string> mains;
  for (int i = 0; i < 3; ++i) {
    auto res = r.client.Get(kQuery);
    ASSERT_TRUE(res);
    ASSERT_EQ(res->status, 200);
    auto campaign = nlohmann::json::parse(res->body);
    for (const char* member : {"ImgMain", "ImgVice", "CtaText", "LandingPage", "ImpTracking", "ClickTracking"})
      EXPECT_TRUE(campaign.contains(member)) << member;
    std::string main = campaign["ImgMain"];
    // rfind with position 0 can match only at the beginning, which makes this a "starts with"
    // check.
    EXPECT_EQ(main.rfind(r.server.baseUrl() + "/images/", 0), 0u) << main;
    mains.insert(main);
    // The client is already bound to host and port, so the base address is cut off and just the
    // path is requested.
    auto image = r.client.Get(main.substr(r.server.baseUrl().size()));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->status, 200);
    // A PNG file starts with one non-text byte followed by the letters PNG, hence the offset of 1.
    EXPECT_EQ(image->body.substr(1, 3), "PNG");
  }
  EXPECT_EQ(mains.size(), 3u) << "each campaign in turn";
  // The three picture requests in the loop must not be counted as ad requests.
  EXPECT_EQ(r.server.adRequests(), 3);
  EXPECT_EQ(r.server.lastAdTarget(), kQuery);
}

TEST(HouseAdServer, CountsTrackingCallsAndShowsThem) {
  Running r;
  for (int i = 0; i < 2; ++i) r.client.Get("/track/imp/quiz_night");
  r.client.Get("/track/click/quiz_night");
  EXPECT_EQ(r.server.impressions("quiz_night"), 2);
  EXPECT_EQ(r.server.clicks("quiz_night"), 1);
  // A campaign that was never clicked reports zero, and the click on quiz_night must not be
  // counted for it.
  EXPECT_EQ(r.server.clicks("ball_rush"), 0);
  auto stats = r.client.Get("/stats");
  ASSERT_TRUE(stats);
  auto json = nlohmann::json::parse(stats->body);
  EXPECT_EQ(json["impressions"]["quiz_night"], 2);
  EXPECT_EQ(json["clicks"]["quiz_night"], 1);
}

TEST(HouseAdServer, RefusesWhatItShouldNotServe) {
  Running r;
  struct Case {
    // An ad request that finds no campaign is still answered with status 200 and a plain text
    // body, while an unknown picture gets 404.
    const char* path;
    int status;
    const char* body;
  } cases[] = {
      {"/get_ads?placementwidth=512", 200, "not match"},
      {"/get_ads?bundle=x&publisher_id=1&mode=not_match", 200, "not match"},
      {"/images/..%2F..%2FCMakeLists.txt", 404, ""},
      {"/images/nothing.png", 404, ""},
      {"/hostile/unknown", 404, ""},
  };
  for (const auto& c : cases) {
    auto res = r.client.Get(c.path);
    ASSERT_TRUE(res) << c.path;
    EXPECT_EQ(res->status, c.status) << c.path;
    // The body is compared only for cases that name one; the others check the status alone.
    if (*c.body) {
      EXPECT_EQ(res->body, c.body) << c.path;
    }
  }
}

TEST(HouseAdServer, ModeFlagMakesEveryReplyHostile) {
  // The mode given here applies to requests that name none themselves, such as kQuery.
  Running r(options(AA_HOUSE_AD_CAMPAIGNS, "malformed"));
  auto res = r.client.Get(kQuery);
  ASSERT_TRUE(res);
  // With exceptions switched off, the parser reports bad JSON as a discarded value instead of
  // throwing.
  EXPECT_TRUE(nlohmann::json::parse(res->body, nullptr, false).is_discarded());
  // A mode in the query wins over the server's own: this reply parses although the server was
  // started as malformed.
  auto huge = r.client.Get("/get_ads?mode=huge_image");
  ASSERT_TRUE(huge);
  EXPECT_EQ(nlohmann::json::parse(huge->body)["ImgMain"], r.server.baseUrl() + "/hostile/huge.png");
  auto header = r.client.Get("/hostile/huge.png");
  ASSERT_TRUE(header);
  EXPECT_LT(header->body.size(), 100u) << "a few bytes that claim 100000 x 100000";
  // The client does not follow redirects by default, so the Location header can be read from the
  // reply itself.
  auto redirect = r.client.Get("/get_ads?mode=redirect_file");
  ASSERT_TRUE(redirect);
  EXPECT_EQ(redirect->get_header_value("Location"), "file:///etc/passwd");
}

TEST(HouseAdServer, ServesHostilePicturesThatAreWhatTheyClaim) {
  // A bomb of 5 MiB inflates to exactly that, checksum and all, from a few KB.
  std::vector<uint8_t> bomb = pngBomb(1, 1, 5u << 20);
  // The 33 bytes are the 8-byte PNG signature and the 25-byte IHDR chunk; 12 more are the length,
  // type and checksum around the data of the next chunk.
  ASSERT_GT(bomb.size(), 33u + 12u);
  // Chunk lengths are big-endian. The length fills bytes 33 to 36 and the type 37 to 40, so the
  // compressed data starts at 41.
  const size_t idatLength = (size_t(bomb[33]) << 24) | (size_t(bomb[34]) << 16) | (size_t(bomb[35]) << 8) | bomb[36];
  EXPECT_LT(idatLength, 16u << 10);
  // One spare byte lets a stream that is a byte too long show up as a wrong size below.
  std::vector<uint8_t> inflated((5u << 20) + 1);
  // uncompress reads the buffer's capacity from this variable and writes the inflated size back
  // into it.
  uLongf inflatedSize = inflated.size();
  ASSERT_EQ(uncompress(inflated.data(), &inflatedSize, bomb.data() + 41, idatLength), Z_OK);
  EXPECT_EQ(inflatedSize, 5u << 20);

  Running r;
  for (const std::string& name : hostilePictureNames()) {
    auto res = r.client.Get("/hostile/" + name);
    ASSERT_TRUE(res) << name;
    EXPECT_EQ(res->status, 200) << name;
    // The served picture is compared by size with one built directly in the test.
    EXPECT_EQ(res->body.size(), hostilePicture(name).size()) << name;
    EXPECT_LT(res->body.size(), 4u << 20) << name << " fits the client's picture cap";
  }
  auto none = r.client.Get("/hostile/none.png");
  ASSERT_TRUE(none);
  EXPECT_EQ(none->status, 404);
}

TEST(HouseAdServer, LeavesOutBrokenCampaignFiles) {
  // The process id keeps test runs that overlap from sharing a folder.
  fs::path folder = fs::temp_directory_path() / ("aa_campaigns_" + std::to_string(::getpid()));
  fs::create_directories(folder);
  // Each stream is a temporary that closes at the end of its statement, so the files are fully
  // written before the server reads them.
  std::ofstream(folder / "good.json") << R"({"ImgMain": "/images/a.png", "ImpTracking": []})";
  std::ofstream(folder / "broken.json") << R"({"ImgMain": )";
  std::ofstream(folder / "other.json") << R"({"Title": "no picture"})";
  {
    // Campaigns are read on construction, so the server need not be started. The inner scope ends
    // its life before the folder is removed.
    HouseAdServer server(options(folder));
    // Only good.json counts: broken.json stops in the middle of its object, and other.json has no
    // ImgMain.
    EXPECT_EQ(server.campaignCount(), 1u);
  }
  fs::remove_all(folder);
}

TEST(HouseAdServer, StopEndsADripAtOnce) {
  Running r;
  // The request blocks while the server drips its reply, so it needs a thread of its own.
  std::thread dripper([&] { r.client.Get("/hostile/drip"); });
  // This gives the request time to reach the server, so that stop() meets a reply in progress.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  auto start = std::chrono::steady_clock::now();
  r.server.stop();
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // The thread uses r.client and must end before r is destroyed. The time was taken before this,
  // so it covers stop() alone.
  dripper.join();
  EXPECT_LT(seconds, 2.0);
  EXPECT_FALSE(r.server.running());
}

TEST(HouseAdServer, NamesTheAllowedOriginOnAllItsRepliesOnlyWhenAsked) {
  Running plain;
  auto res = plain.client.Get(kQuery);
  ASSERT_TRUE(res);
  EXPECT_FALSE(res->has_header("Access-Control-Allow-Origin"));

  HouseAdServer::Options o = options();
  o.allowOrigin = "http://127.0.0.1:8080";
  Running page(o);
  auto campaign = page.client.Get(kQuery);
  ASSERT_TRUE(campaign);
  std::string main = nlohmann::json::parse(campaign->body)["ImgMain"];
  // ImgMain is an absolute address; the client needs the part from /images/ on.
  std::string picture = main.substr(main.find("/images/"));
  // An ad reply, a picture, a hostile reply and an unknown path are all tried, so the header must
  // be set for errors too.
  for (const std::string& path : {std::string(kQuery), picture, std::string("/hostile/not_match"),
                                  std::string("/no/such/path")}) {
    auto reply = page.client.Get(path);
    ASSERT_TRUE(reply) << path;
    EXPECT_EQ(reply->get_header_value("Access-Control-Allow-Origin"), "http://127.0.0.1:8080") << path;
  }
}

TEST(HouseAdServer, TwoServersGetTheirOwnFreePorts) {
  HouseAdServer a(options()), b(options());
  ASSERT_TRUE(a.start(0));
  ASSERT_TRUE(b.start(0));
  EXPECT_NE(a.port(), b.port());
  HouseAdServer c(options());
  // Server a is still listening, so its port cannot be bound a second time.
  EXPECT_FALSE(c.start(a.port())) << "a taken port is refused";
}

}  // namespace
}  // namespace house_ad
