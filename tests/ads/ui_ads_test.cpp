// The house-ad banner against the development server: the request text, the
// campaign applied with its pictures, animation, tap and tracking, the
// refresh, and replies and addresses that must change nothing.
#include <gtest/gtest.h>

#include <sys/utsname.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "ads/ads_components.h"
#include "ads/hx_manager.h"
#include "ads/traffic_info.h"
#include "ads/ui_ads.h"
#include "data/game_clock.h"
#include "data/game_device.h"
#include "data/user_data.h"
#include "engine/analytics/analytics_system.h"
#include "engine/anim/animator_system.h"
#include "engine/analytics/never_log.h"
#include "engine/assets/instantiate.h"
#include "engine/assets/resources.h"
#include "engine/assets/template.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/device/device_services.h"
#include "engine/http/http_system.h"
#include "engine/http/url_encode.h"
#include "engine/store/settings_store.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "tools/house_ad_server/house_ad_server.h"

namespace {

using HxAds::UIAds;

// Drives the banner template in a scene without a renderer, against a development server running
// in the same process. Each test of the banner builds a BannerScene, which starts the server,
// points the static UIAds::baseAddress at it and binds the device and user data; Banner() then
// instantiates the template, which already sends the ad request. Nothing moves until frames are
// stepped, so tests either wait on a condition with RunUntil or run a fixed stretch of game time.
// Results are read from two sides: the server's counters and last request, and the banner's
// widgets, the captured log and the recorded browser launches.
constexpr float kAdvertFrame = 1.0f / 60;
const std::filesystem::path kFixtures = std::filesystem::path(AA_SOURCE_DIR) / "tests/fixtures/ads_game";

// Member order matters, because destruction runs backwards: the scene with its banner goes first,
// then the server, the device services, the recorded launches and the store they were built on.
// The object must stay where it was built, since the launcher lambda holds `this`.
struct BannerScene {
  engine::SettingsStore store;
  std::vector<std::vector<std::string>> opened;  // what the browser would have been started with
  // Stands in for starting a process: the arguments are recorded and 0 is returned, so a tap opens
  // no browser on the machine running the tests.
  engine::DeviceServices device{&store, [this](const std::vector<std::string>& argv) {
                                  opened.push_back(argv);
                                  return pid_t{0};
                                }};
  house_ad::HouseAdServer server;
  engine::Scene scene{5};
  engine::Node* canvas = nullptr;
  // Read during member initialisation, before the constructor body overwrites the static address,
  // so the destructor can put the earlier one back.
  std::string savedBase = UIAds::baseAddress;

  explicit BannerScene(std::filesystem::path campaigns = AA_HOUSE_AD_CAMPAIGNS, std::string mode = {})
      : server({std::move(campaigns), std::move(mode), 50, {}}) {
    engine::Resources::setSharedRoot(std::filesystem::path(AA_SOURCE_DIR) / "assets");
    RegisterAdsComponents();
    UserData::Bind(&store);
    device.setAppInfo({"Answer Arena", "com.answerarena.game", "1.2.3"});
    device.setProductNamePath(kFixtures / "product_name.txt");
    GameDevice::Bind(&device);
    EXPECT_TRUE(server.start(0));
    // Has to be in place before Banner() is called, because the request leaves as soon as the
    // banner becomes active. A test that wants another address sets it between the two.
    UIAds::baseAddress = server.baseUrl();
    scene.addSystem<engine::HttpSystem>();
    scene.addSystem<engine::AnalyticsSystem>(engine::AnalyticsSystem::Options{{}, {}, &store});
    scene.addSystem<engine::AnimatorSystem>();
    canvas = scene.createNode("Canvas");
    canvas->addComponent<engine::RectTransform>();
    canvas->addComponent<engine::Canvas>();
  }
  // The address, the bound device and the clock override outlive a single test, so they are reset
  // here. The override may hold a reference to a local of the test, which must not be called once
  // that test has ended.
  ~BannerScene() {
    UIAds::baseAddress = savedBase;
    GameDevice::Bind(nullptr);
    GameClock::SetNowForTests({});
  }

  UIAds& Banner() {
    auto banner = engine::loadTemplate("Prefabs/Ads/HouseAdBanner");
    // An EXPECT rather than an ASSERT, because gtest's ASSERT macros return without a value and
    // cannot be used in a function that returns a reference.
    EXPECT_NE(banner, nullptr);
    engine::Node* node = engine::instantiate(scene, banner.get(), canvas);
    return *node->getComponent<UIAds>();
  }

  // Steps frames (sleeping a little, since the server answers in real time)
  // until `done` holds; false after `limit` seconds of real time.
  template <class F>
  bool RunUntil(F done, double limit = 5) {
    auto start = std::chrono::steady_clock::now();
    // The condition is tested before the time limit and before any frame, so one that already
    // holds costs no step, and one met by the last frame still counts as success.
    while (!done()) {
      if (std::chrono::steady_clock::now() - start > std::chrono::duration<double>(limit)) return false;
      // Each pass adds a sixtieth of a second of game time whatever the real time spent, so the
      // two clocks drift apart here. Tests that care about game time must measure how much a wait
      // used.
      scene.step(kAdvertFrame);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  // Looks only at this moment: with nothing pending it returns true without stepping a frame. An
  // effect that comes later, such as a count on the server, needs a RunUntil of its own.
  bool Settled(UIAds& ads) {
    return RunUntil([&] { return ads.PendingRequests() == 0; });
  }
  // There is no sleep, so many game seconds pass in little real time and the server may not have
  // answered by the end. Whole frames are stepped, which can overshoot by about one frame; zero or
  // a negative length steps none.
  void RunGameSeconds(float seconds) {
    for (float t = 0; t < seconds; t += kAdvertFrame) scene.step(kAdvertFrame);
  }
};

// Compared as one whole string, so the order of the parameters counts as well as their values. The
// system name and release are read at run time because they differ between machines, while the id
// arguments are inserted as they are and must need no escaping.
std::string ExpectedTarget(const std::string& ifa, const std::string& deviceId) {
  utsname names{};
  uname(&names);
  return "/get_ads?placementwidth=512&placementheight=512&os=" + engine::percentEncodeComponent(names.sysname) +
         "%20" + engine::percentEncodeComponent(names.release) + "&devicemodel=Test%20Phone%203&ifa=" + ifa +
         "&deviceid=" + deviceId +
         "&appname=Answer%20Arena&bundle=com.answerarena.game&appversion=1.2.3&publisher_id=1000001"
         "&channel=com.answerarena.game%3A512x512&adtype=native";
}

TEST(TrafficInfo, EscapesEachValueAsAQueryComponent) {
  EXPECT_EQ(HxAds::TrafficInfo::UrlEncode("Pixel 7 Pro"), "Pixel%207%20Pro");
  EXPECT_EQ(HxAds::TrafficInfo::UrlEncode("a&b=c/d?e#f"), "a%26b%3Dc%2Fd%3Fe%23f");
  // Escaping works on bytes, not characters: the last letter is the two UTF-8 bytes C3 AB and
  // becomes two escapes.
  EXPECT_EQ(HxAds::TrafficInfo::UrlEncode("Zo\xC3\xAB"), "Zo%C3%AB");
  EXPECT_EQ(HxAds::TrafficInfo::UrlEncode("1.2.3-beta_x~"), "1.2.3-beta_x~");
}

TEST(UIAds, AMemberSentAsNullReadsAsEmptyInsteadOfRefusingTheReply) {
  auto campaign = UIAds::ParseCampaign(
      R"({"ImgMain": "https://ads.example.com/a.png", "ImgVice": null, "CtaText": null,
          "LandingPage": "https://ads.example.com/", "ImpTracking": null,
          "ClickTracking": ["https://t.example.com/c", null]})");
  ASSERT_TRUE(campaign.has_value());
  EXPECT_EQ(campaign->ImgMain, "https://ads.example.com/a.png");
  EXPECT_EQ(campaign->ImgVice, "");
  EXPECT_EQ(campaign->CtaText, "");
  EXPECT_TRUE(campaign->ImpTracking.empty());
  // A null inside the list is dropped, leaving one address, rather than turning into an empty
  // address that would be called later.
  EXPECT_EQ(campaign->ClickTracking, std::vector<std::string>{"https://t.example.com/c"});
  // Null is tolerated for a member only; as the whole reply it gives no campaign.
  EXPECT_FALSE(UIAds::ParseCampaign("null").has_value());
  EXPECT_FALSE(UIAds::ParseCampaign(R"({"ImgMain": 5})").has_value()) << "a wrong kind is still refused";
}

TEST(UIAds, SendsTheRequestTextAndAppliesTheCampaignWithItsTracking) {
  BannerScene s;
  // Created before the banner, because the advertising id has to be known when the request text is
  // put together.
  s.scene.createNode("Hx")->addComponent<HxAds::HxManager>();
  ASSERT_FALSE(HxAds::HxManager::GetGaid().empty());
  UIAds& ads = s.Banner();
  // Taken before the first frame is stepped, so it is still the template's own picture and not
  // something a reply has set.
  auto templateSprite = ads.viceIconImage->sprite;
  ASSERT_TRUE(s.Settled(ads));
  ASSERT_TRUE(s.RunUntil([&] { return s.server.impressions("ball_rush") == 1; }));

  EXPECT_EQ(s.server.lastAdTarget(), ExpectedTarget(HxAds::HxManager::GetGaid(), s.device.deviceId()));
  EXPECT_EQ(ads.ctaText->text, "Play");  // the campaign has no text of its own
  ASSERT_NE(ads.iconImage->sprite, nullptr);
  EXPECT_NE(ads.iconImage->sprite, ads.defaultSprite);
  EXPECT_FALSE(ads.iconImage->sprite->isPlaceholder);
  EXPECT_GT(ads.iconImage->sprite->size.x, 0);
  EXPECT_EQ(ads.viceIconImage->sprite, templateSprite);  // no second picture: left alone
  // Without a second picture the choice is between these two states, so either is accepted; the
  // refresh test covers the pair used when there is one.
  std::string state = ads.animator->currentState();
  EXPECT_TRUE(state == "Shake" || state == "2 Parts") << state;

  ads.button->click();
  ads.button->click();
  // Each click calls both tracking addresses, which answer in either order.
  ASSERT_TRUE(s.RunUntil([&] { return s.server.clicks("ball_rush_partner") >= 2 && s.server.clicks("ball_rush") >= 2; }));
  // The wait above accepts two or more, so a surplus call that has arrived fails here with its
  // number instead of running into the time limit.
  EXPECT_EQ(s.server.clicks("ball_rush_partner"), 2);
  EXPECT_EQ(s.server.clicks("ball_rush"), 2);
  ASSERT_EQ(s.opened.size(), 2u);
  EXPECT_EQ(s.opened[0].back(), s.server.baseUrl() + "/landing/ball_rush");
}

// No HxManager is created here. The ifa key must stay in the text with nothing after it, so the
// request keeps its shape.
TEST(UIAds, WithoutTheAdvertisingIdTheRequestGoesOutWithAnEmptyIfa) {
  BannerScene s;
  UIAds& ads = s.Banner();
  ASSERT_TRUE(s.Settled(ads));
  EXPECT_EQ(s.server.lastAdTarget(), ExpectedTarget("", s.device.deviceId()));
}

TEST(UIAds, RefreshesAfterFifteenAndAHalfSecondsWhenTheWallClockAgrees) {
  BannerScene s;
  std::time_t now = 1'800'000'000;
  // Captures `now` by reference, so adding to the variable moves the wall clock that the banner
  // sees.
  GameClock::SetNowForTests([&] { return now; });
  UIAds& ads = s.Banner();
  ASSERT_TRUE(s.Settled(ads));
  EXPECT_EQ(s.server.adRequests(), 1);

  // Game time ran on but the wall clock did not: no request, and no further refresh.
  s.RunGameSeconds(16);
  now += 60;
  s.RunGameSeconds(16);
  EXPECT_EQ(s.server.adRequests(), 1);

  // Activating asks at once and restarts the refresh.
  ads.node().setActive(false);
  ads.node().setActive(true);
  // Noted before the waits below, since they step frames and so use up part of the refresh
  // interval.
  double activated = s.scene.time().gameTime;
  ASSERT_TRUE(s.Settled(ads));
  EXPECT_EQ(s.server.adRequests(), 2);
  ASSERT_TRUE(s.RunUntil([&] { return ads.ctaText->text == "Duel a friend"; }));
  now += 15;
  // Runs only what is left up to 15.4 seconds after activation: if the waits took 2.0 seconds of
  // game time, 13.4 are run. Even with a frame of overshoot this stays short of 15.5.
  s.RunGameSeconds(15.4f - static_cast<float>(s.scene.time().gameTime - activated));
  EXPECT_EQ(s.server.adRequests(), 2);
  // Brings the total to about 15.6 seconds, just past the refresh point, with the wall clock 15
  // seconds on.
  s.RunGameSeconds(0.2f);
  ASSERT_TRUE(s.Settled(ads));
  EXPECT_EQ(s.server.adRequests(), 3);

  // The third campaign has a second picture: it is loaded and "2 Parts" is never chosen.
  ASSERT_TRUE(s.RunUntil([&] { return ads.ctaText->text == "Play Quiz Night"; }));
  ASSERT_TRUE(s.Settled(ads));
  EXPECT_NE(ads.viceIconImage->sprite, ads.defaultSprite);
  std::string state = ads.animator->currentState();
  EXPECT_TRUE(state == "Shake" || state == "3 Parts") << state;
  EXPECT_EQ(ads.button->onClick.listenerCount(), 1u);  // re-applied, never doubled
}

// One row of the table below. The name becomes the end of the generated test name, so it must be
// unique and made of letters, digits or underscores.
struct NoCampaignCase {
  const char* name;
  std::filesystem::path campaigns;
  std::string mode;
  bool refused;  // the address cannot be reached at all
};

class UIAdsNoCampaign : public ::testing::TestWithParam<NoCampaignCase> {};

TEST_P(UIAdsNoCampaign, ChangesNothing) {
  BannerScene s(GetParam().campaigns, GetParam().mode);
  // Replaces the address set by the constructor before the banner exists to use it; the destructor
  // still restores the saved one.
  if (GetParam().refused) UIAds::baseAddress = "http://127.0.0.1:1";
  engine::LogCapture log;
  UIAds& ads = s.Banner();
  // No frame has been stepped yet, so no reply can have been applied, and any text written later
  // by a campaign would replace this marker.
  ads.ctaText->text = "before";
  auto icon = ads.iconImage->sprite;
  ASSERT_TRUE(s.Settled(ads));
  s.RunGameSeconds(0.1f);
  EXPECT_EQ(ads.ctaText->text, "before");
  EXPECT_EQ(ads.iconImage->sprite, icon);
  // The tap handler is attached when a campaign is applied, so zero listeners shows that none was,
  // even in part.
  EXPECT_EQ(ads.button->onClick.listenerCount(), 0u);
  EXPECT_EQ(s.server.impressions("hidden"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Replies, UIAdsNoCampaign,
    ::testing::Values(NoCampaignCase{"NotMatchReply", AA_HOUSE_AD_CAMPAIGNS, "not_match", false},
                      NoCampaignCase{"NotMatchInsideAMember", kFixtures / "not_match", "", false},
                      NoCampaignCase{"NotJson", AA_HOUSE_AD_CAMPAIGNS, "malformed", false},
                      NoCampaignCase{"OversizedBody", AA_HOUSE_AD_CAMPAIGNS, "big_text", false},
                      NoCampaignCase{"RedirectToFile", AA_HOUSE_AD_CAMPAIGNS, "redirect_file", false},
                      NoCampaignCase{"ConnectionRefused", AA_HOUSE_AD_CAMPAIGNS, "", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UIAds, AReplyOfAnyShapeThatIsNotACampaignIsNamedInOneShortLine) {
  // These replies aim at different limits: a number beyond the range of a double, nesting 200,000
  // levels deep that is never closed, a member of the wrong kind, and a text of 400,000 characters
  // that must not be copied into the log.
  const std::string deep(200000, '[');
  const std::string big(400000, 'x');
  const std::string replies[] = {
      R"({"ImgMain": 1e999, "CtaText": "Play", "ImgVice": "", "AppLink": "https://example.com/"})",
      deep,
      R"({"ImgMain": )" + std::string(60, '[') + std::string(60, ']') + "}",
      R"({"ImgMain": 7, "CtaText": ")" + big + R"("})",
      R"({"CtaText": ")" + big + R"(", "ImgMain": {"deep": )" + deep.substr(0, 63) + "}",
  };
  for (const std::string& reply : replies) {
    // A new capture for each reply, so the count of one line starts over every time.
    engine::LogCapture log;
    EXPECT_FALSE(UIAds::ParseCampaign(reply));
    ASSERT_EQ(log.lines().size(), 1u) << reply.substr(0, 60);
    EXPECT_TRUE(log.contains("house ad: the reply is not a campaign (house-ad reply")) << log.lines()[0].text;
    EXPECT_LT(log.lines()[0].text.size(), 300u) << log.lines()[0].text.substr(0, 300);
  }
}

TEST(UIAds, AnOversizedPictureIsRefusedBeforeDecodingAndTheDefaultStays) {
  BannerScene s(AA_HOUSE_AD_CAMPAIGNS, "huge_image");
  engine::LogCapture log;
  UIAds& ads = s.Banner();
  ASSERT_TRUE(s.Settled(ads));
  ASSERT_TRUE(s.Settled(ads));  // the picture download started by the campaign
  EXPECT_EQ(ads.iconImage->sprite, ads.defaultSprite);
  // A download that failed for another reason would leave the same default picture, so the message
  // is what shows that the size was the cause.
  EXPECT_TRUE(log.contains("larger than 2048x2048")) << (log.lines().empty() ? "" : log.lines().back().text);
}

TEST(UIAds, OnlyWebAddressesAreOpenedOrCalled) {
  BannerScene s(kFixtures / "unsafe");
  engine::LogCapture log;
  UIAds& ads = s.Banner();
  // The same campaign also lists an ftp address; the count of one shows that a skipped address
  // does not stop the others from being called.
  ASSERT_TRUE(s.RunUntil([&] { return s.server.impressions("unsafe") == 1; }));
  EXPECT_EQ(ads.ctaText->text, "Tap me");
  EXPECT_TRUE(log.contains("tracking address \"ftp://127.0.0.1/imp\" skipped"));
  ads.button->click();
  ASSERT_TRUE(s.RunUntil([&] { return s.server.clicks("unsafe") == 1; }));
  // The tap was counted by the server although the landing page was refused, so the two halves of
  // a tap do not depend on each other.
  EXPECT_TRUE(s.opened.empty());
  EXPECT_TRUE(log.contains("landing page \"javascript:alert(1)\" not opened"));
  EXPECT_TRUE(log.contains("tracking address \"file:///etc/passwd\" skipped"));
}

TEST(UIAds, DeactivatingAbandonsPendingRequests) {
  BannerScene s(AA_HOUSE_AD_CAMPAIGNS, "drip");
  UIAds& ads = s.Banner();
  ads.ctaText->text = "before";
  s.RunGameSeconds(0.2f);
  ASSERT_EQ(ads.PendingRequests(), 1u);
  ads.node().setActive(false);
  EXPECT_EQ(ads.PendingRequests(), 0u);
  // Checks the client shared by the scene as well: a banner that only forgot its request would
  // leave it running there.
  EXPECT_EQ(engine::HttpSystem::clientOf(s.scene)->pendingCount(), 0u);
  // Gives a late answer frames in which to arrive; it would overwrite the marker text.
  s.RunGameSeconds(0.2f);
  EXPECT_EQ(ads.ctaText->text, "before");
}

TEST(UIAds, TheAdvertisingIdNeverReachesTheLog) {
  BannerScene s;
  s.scene.createNode("Hx")->addComponent<HxAds::HxManager>();
  // Must not be empty for the search below to mean anything, as an empty string is found at
  // position 0 of every line.
  std::string gaid = HxAds::HxManager::GetGaid();
  // The level is shared by the whole process, so it is lowered to take in debug lines and set back
  // to Info at the end.
  engine::log::setMinLevel(engine::LogLevel::Debug);
  {
    engine::LogCapture log;
    UIAds& ads = s.Banner();
    ASSERT_TRUE(s.RunUntil([&] { return s.server.impressions("ball_rush") == 1; }));
    ads.FireLink(s.server.baseUrl() + "/track/imp/echo?ifa=" + gaid);
    ASSERT_TRUE(s.Settled(ads));
    // Proves that the report was logged with the id replaced; without this check, a log with no
    // lines at all would pass the loop below.
    EXPECT_TRUE(log.contains("link reported : " + s.server.baseUrl() + "/track/imp/echo?ifa=[removed]"));
    for (const auto& line : log.lines()) EXPECT_EQ(line.text.find(gaid), std::string::npos) << line.text;
  }
  engine::log::setMinLevel(engine::LogLevel::Info);
}

}  // namespace
