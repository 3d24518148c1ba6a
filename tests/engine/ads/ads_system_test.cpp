// The SDK inside a scene: events only at the frame's delivery point, the
// advert panel on real time while the game's time scale is 0, and the banner
// strip.
#include <gtest/gtest.h>

#include "engine/ads/ads_system.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_system.h"

namespace engine {
namespace {

// Puts the ads SDK into a real Scene as a system and steps that scene frame by frame, checking
// what reaches the game's handlers and what appears on screen. AdsScene bundles the scene, a phase
// probe and the ads system, and settings() turns override strings into the configuration it starts
// with. A test gets an advert from sdk(), sets its handlers, calls load() and show(), and then
// steps the scene, because handlers run during a step and not inside the call. The panel and strip
// are read back through the AdsSystem.
constexpr float kFrame = 1.0f / 60;

// Tells which point of the frame is running, so a handler can say when it ran.
struct PhaseProbe : SceneSystem {
  // Each hook overwrites this and none resets it, so it names the last hook entered.
  const char* phase = "outside";
  void pollInput(Scene&) override { phase = "input"; }
  void physicsTick(Scene&, float) override { phase = "physics"; }
  void deliverEvents(Scene&) override { phase = "deliverEvents"; }
  void uiEvents(Scene&) override { phase = "ui"; }
  void advanceTweens(Scene&) override { phase = "tweens"; }
  void render(Scene&) override { phase = "render"; }
};

struct AdsScene {
  Scene scene;
  // Added before the constructor body adds the AdsSystem. The probe's deliverEvents has to run
  // ahead of the SDK's in the same frame, or handlers would record the phase before it.
  PhaseProbe* probe = scene.addSystem<PhaseProbe>();
  AdsSystem* ads;

  explicit AdsScene(AdsSettings settings = {}) { ads = scene.addSystem<AdsSystem>(std::move(settings)); }
  MobileAds& sdk() { return ads->sdk(); }
  void run(float seconds) {
    // The margin absorbs float drift in the sum, which could otherwise cost an extra frame. With
    // 0.1 s, six steps bring t to about 0.1, which is past 0.0999, and the loop ends.
    for (float t = 0; t < seconds - 1e-4f; t += kFrame) scene.step(kFrame);
  }
};

AdsSettings settings(std::vector<std::string> overrides = {}) {
  AdsSettings s;
  // A refused override fails the test and prints its text, so a misspelt name can't leave the test
  // running on defaults unnoticed.
  for (const auto& o : overrides) EXPECT_TRUE(s.applyOverride(o)) << o;
  return s;
}

TEST(AdsSystem, EventsRunOnlyAtTheDeliveryPointOfTheFrame) {
  AdsScene s(settings({"autoClose=true", "rewarded.duplicates=both"}));
  std::vector<std::string> phases;
  auto note = [&] { phases.push_back(s.probe->phase); };
  s.sdk().initialize(note);
  auto ad = s.sdk().createRewarded("unit-3");
  // Captures the shared pointer by reference. A copy kept in the advert's own handler would make
  // the advert own itself and never be freed.
  ad->onLoaded = [&] {
    note();
    ad->show();
  };
  ad->onOpening = note;
  ad->onClosed = note;
  ad->onEarnedReward = [&](const AdReward&) { note(); };
  ad->load();
  s.run(7);
  // The count is asserted first because the loop below would pass on an empty list.
  ASSERT_EQ(phases.size(), 7u) << "init, loaded, opening, two rewards, two closes";
  for (const auto& p : phases) EXPECT_EQ(p, "deliverEvents");
}

TEST(AdsSystem, PanelRunsOnRealTimeWhileTheGameIsPaused) {
  AdsScene s(settings({"rewardedCountdown=3"}));
  auto ad = s.sdk().createRewarded("unit-3");
  bool closed = false, rewarded = false;
  ad->onEarnedReward = [&](const AdReward&) { rewarded = true; };
  ad->onClosed = [&] { closed = true; };
  ad->onOpening = [&] { s.scene.setTimeScale(0); };  // as the game does
  ad->load();
  s.run(0.6f);
  ASSERT_TRUE(ad->isLoaded());
  ad->show();
  // This step opens the panel and runs onOpening, which sets the time scale to 0.
  s.scene.step(kFrame);

  AdvertPanel* panel = s.ads->panel();
  ASSERT_NE(panel, nullptr);
  auto* canvas = panel->node().getComponent<Canvas>();
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->sortOrder, AdvertPanel::kSortOrder) << "above every game canvas";
  EXPECT_EQ(panel->countdownText(), "3");
  EXPECT_FALSE(panel->closeVisible());
  EXPECT_NE(panel->node().find("Label"), nullptr);

  // Read only after the opening step, since game time still runs until onOpening has stopped it.
  double gameTime = s.scene.time().gameTime;
  s.run(1.5f);
  EXPECT_EQ(s.scene.time().gameTime, gameTime) << "game time stands still";
  // About 1.5 s of the 3 s are left here, so the text shows the remaining seconds rounded up.
  EXPECT_EQ(panel->countdownText(), "2") << "the countdown follows real time";
  panel->closeButton()->click();  // hidden: a stray click must not close it
  s.run(0.1f);
  EXPECT_FALSE(closed);

  // Real time since the opening now reaches 1.5 + 0.1 + 1.6 = 3.2 s, past the 3 s countdown.
  s.run(1.6f);
  EXPECT_TRUE(rewarded);
  EXPECT_TRUE(panel->closeVisible());
  EXPECT_EQ(panel->countdownText(), "");
  panel->closeButton()->click();
  EXPECT_FALSE(closed) << "the close event waits for the delivery point";
  s.scene.step(kFrame);
  EXPECT_TRUE(closed);
  // From here on the local panel pointer must not be followed, as the panel's node has left the
  // scene.
  s.scene.step(kFrame);
  EXPECT_EQ(s.ads->panel(), nullptr);
  EXPECT_EQ(s.scene.find("AdvertPanel"), nullptr) << "the panel is gone from the scene";
}

// Taps go to the panel, never to the game's buttons beneath it; its close
// button works with a real tap once it shows.
TEST(AdsSystem, PanelTakesTheTapsWhileItIsOpen) {
  Scene scene;
  auto* ui = scene.addSystem<UiSystem>();
  ui->setScreenSize({1080, 1920});
  UiPointer pointer;
  ui->setPointerSource([&] { return pointer; });
  auto* ads = scene.addSystem<AdsSystem>(settings({"rewardedCountdown=1"}));
  auto tap = [&](Vec2 at) {
    // The flags are set for exactly one step and then cleared, so the next frame sees the pointer
    // released. The pointer source reads this variable by reference.
    pointer = {at, true, true, true};
    scene.step(kFrame);
    pointer = {at, false, false, false};
  };

  Node* gameCanvas = scene.createNode("GameCanvas");
  gameCanvas->addComponent<Canvas>();
  Node* play = scene.createNode("Play", gameCanvas);
  play->addComponent<RectTransform>()->sizeDelta = {1080, 1920};
  play->addComponent<UiImage>();
  int playClicks = 0;
  play->addComponent<Button>()->onClick.addListener([&] { ++playClicks; });
  tap({540, 960});
  // Proves that a tap at this spot does reach the button. Without it, an unchanged count later on
  // would say nothing about the panel blocking taps.
  ASSERT_EQ(playClicks, 1) << "the game's button takes taps with no advert open";

  auto ad = ads->sdk().createRewarded("unit-3");
  bool closed = false;
  ad->onClosed = [&] { closed = true; };
  ad->load();
  for (int i = 0; i < 40; ++i) scene.step(kFrame);
  ad->show();
  scene.step(kFrame);
  tap({540, 960});
  EXPECT_EQ(playClicks, 1) << "the panel blocks the game beneath it";

  // 70 frames are about 1.17 s, enough to outlast the 1 s countdown.
  for (int i = 0; i < 70; ++i) scene.step(kFrame);
  AdvertPanel* panel = ads->panel();
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(panel->closeVisible());
  // Taken from the laid-out rectangle, so the test holds wherever the panel places its button.
  Vec3 close = panel->closeButton()->node().getComponent<RectTransform>()->worldCenter();
  tap({close.x, close.y});
  // The tap only requests the close; a further step gives the event a delivery point.
  scene.step(kFrame);
  EXPECT_TRUE(closed);
  EXPECT_EQ(playClicks, 1);
}

TEST(AdsSystem, BannerStripFollowsShowHideAndDestroy) {
  AdsScene s;
  auto banner = s.sdk().createBanner("unit-1", BannerSize::AdaptiveFullWidth, BannerPosition::Bottom);
  // A banner needs no show() for its first appearance: once loaded, it comes up by itself.
  banner->load();
  s.scene.step(kFrame);
  EXPECT_EQ(s.ads->bannerStrip(), nullptr) << "nothing shows before it has loaded";
  s.run(0.6f);
  // This pointer stays usable through hide, show and destroy, because the strip's node is switched
  // off and not deleted.
  BannerStrip* strip = s.ads->bannerStrip();
  ASSERT_NE(strip, nullptr);
  EXPECT_TRUE(strip->node().activeSelf());
  EXPECT_EQ(strip->position(), BannerPosition::Bottom);
  EXPECT_FALSE(strip->label().empty());

  banner->hide();
  s.scene.step(kFrame);
  EXPECT_FALSE(strip->node().activeSelf());
  banner->show();
  s.scene.step(kFrame);
  EXPECT_TRUE(strip->node().activeSelf());
  banner->destroy();
  s.scene.step(kFrame);
  EXPECT_FALSE(strip->node().activeSelf());
}

}  // namespace
}  // namespace engine
