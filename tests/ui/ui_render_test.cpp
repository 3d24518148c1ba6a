// The screen root drawn through the renderer offscreen: the loading screen
// fills the window, and the main screen shows its start button with the top
// bar's gold counter drawn over it.
// The frames are saved in the test temporary folder (ui_root_*.png) for a look.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "ads/ads_components.h"
#include "data/ui_config.h"
#include "data/user_data.h"
#include "engine/anim/anim_registry.h"
#include "engine/assets/instantiate.h"
#include "engine/assets/resources.h"
#include "engine/assets/template.h"
#include "engine/platform/window.h"
#include "engine/platform/window_system.h"
#include "engine/render/camera.h"
#include "engine/render/render_components.h"
#include "engine/render/renderer.h"
#include "engine/store/settings_store.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/ui_system.h"
#include "match/match_components.h"
#include "match/match_hooks.h"
#include "match/qrn_game.h"
#include "ui/ui_components_game.h"
#include "ui/ui_main.h"
#include "ui/ui_manager.h"
#include "ui/ui_open_gift.h"
#include "ui/ui_match_hooks.h"
#include "ui/ui_prompt.h"
#include "ui/ui_pass_award.h"
#include "ui/ui_rank.h"
#include "ui/ui_setting.h"
#include "ui/ui_shop.h"
#include "match/stage_cache.h"

namespace {

using UIID = UI_Config::UIID;

// The pixel at (x, y) measured from the top left, within `tolerance` of a colour.
void expectPixel(const engine::Image& image, int x, int y, int r, int g, int b, int tolerance = 6) {
  const uint8_t* p = image.pixel(x, y);
  EXPECT_NEAR(p[0], r, tolerance) << "at " << x << "," << y;
  EXPECT_NEAR(p[1], g, tolerance) << "at " << x << "," << y;
  EXPECT_NEAR(p[2], b, tolerance) << "at " << x << "," << y;
}

class UiRootRender : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Resources::setSharedRoot(std::filesystem::path(AA_SOURCE_DIR) / "assets");
    engine::registerRenderComponents();
    RegisterUiComponents_Game();
    engine::registerAnimModule();
    RegisterAdsComponents();  // the main screen carries the house-ad banner
    RegisterMatchComponents();
    UserData::Bind(&store);
    ConnectUiMatchHooks();
  }
  void TearDown() override {
    scene.reset();  // before the window it draws into and the store it reads
    window.reset();
    MatchHooks::Reset();
    UserData::Bind(nullptr);
    engine::Resources::shared().clearCache();
  }

  // An offscreen window of the given size; false where this machine has no GL.
  bool openWindow(int width, int height) {
    scene.reset();
    window.reset();  // one GL context at a time: closing one leaves none current
    engine::WindowOptions options;
    options.offscreen = true;
    options.width = width;
    options.height = height;
    window = engine::Window::open(options);
    return window != nullptr;
  }

  // A scene that draws the screen root into the window over a camera of the
  // given colour, in the given language; false without a GL context.
  bool buildScreens(uint64_t seed, engine::Rgba background, std::optional<UI_Config::Lang> lang = {}) {
    scene.reset();
    scene = std::make_unique<engine::Scene>(seed);
    scene->addSystem<engine::WindowSystem>(*window);
    scene->addSystem<engine::TweenSystem>();
    scene->addSystem<engine::UiSystem>();
    renderer = scene->addSystem<engine::Renderer>(window.get());
    if (!renderer->hasContext()) return false;
    renderer->settings().present = false;
    // Frames are read back: a picture is in the frame that first draws it, not decoded off the frame thread.
    renderer->settings().decodePicturesOffFrame = false;
    scene->createNode("Camera")->addComponent<engine::Camera>()->clearColor = background;
    config = scene->createNode("Config")->addComponent<UI_Config>();
    EXPECT_TRUE(config->IsLoadedDone());
    if (lang) config->SetLang(*lang);
    auto source = engine::loadTemplate("Prefabs/UI/UIRoot");
    EXPECT_NE(source, nullptr);
    if (!source) return false;
    root = engine::instantiate(*scene, source.get());
    return true;
  }

  void runFrames(int frames) {
    for (int i = 0; i < frames; ++i) scene->step(1.0f / 60);
  }
  void run(float seconds) { runFrames(static_cast<int>(seconds * 60)); }

  engine::SettingsStore store;
  std::unique_ptr<engine::Window> window;
  std::unique_ptr<engine::Scene> scene;
  engine::Renderer* renderer = nullptr;
  UI_Config* config = nullptr;
  engine::Node* root = nullptr;
};

TEST_F(UiRootRender, TheLoadingScreenAndTheMainScreenWithItsTopBarDraw) {
  if (!openWindow(540, 960)) GTEST_SKIP() << "no offscreen GL context here";
  if (!buildScreens(1, {0, 0, 0, 1})) GTEST_SKIP() << "no GL context";
  {
    runFrames(3);
    engine::Image loading = renderer->readPixels();
    ASSERT_EQ(loading.width, 540);
    loading.savePng(testing::TempDir() + "ui_root_loading.png");
    expectPixel(loading, 270, 40, 0x23, 0x36, 0x4a);  // the loading screen's background
    expectPixel(loading, 270, 700, 0x0f, 0x1f, 0x30);  // its bar, still nearly empty

    UIManager::CloseUIByID(UIID::UI_Loading);
    UIManager::OpenUI(UIID::UI_Main, UIID::UI_None);
    runFrames(1);
    engine::Image main = renderer->readPixels();
    main.savePng(testing::TempDir() + "ui_root_main.png");
    // The main screen leaves the level in view (here the camera's black) around its start button.
    expectPixel(main, 270, 420, 0, 0, 0);
    expectPixel(main, 95, 630, 0xff, 0xc9, 0x28, 10);
    // The top bar's gold counter (80 % opaque) in the top right corner.
    expectPixel(main, 510, 51, 0x16 * 204 / 255, 0x26 * 204 / 255, 0x3a * 204 / 255, 8);
  }
}

// The fail screen, the prompt over it, the transition half closed and a
// reward's coins in flight, at a phone's two common sizes; the frames are saved for a look (ui_root_*_WxH.png).
TEST_F(UiRootRender, TheFailScreenThePromptAndTheTransitionDraw) {
  for (auto [width, height] : {std::pair{540, 960}, std::pair{1080, 1920}}) {
    if (!openWindow(width, height)) GTEST_SKIP() << "no offscreen GL context here";
    if (!buildScreens(1, {1, 1, 1, 1})) GTEST_SKIP() << "no GL context";
    runFrames(3);
    UIManager::CloseUIByID(UIID::UI_Loading);
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    float k = width / 540.0f;  // pixels of this window per pixel of the 540-wide one
    auto at = [k](int v) { return static_cast<int>(v * k); };

    UIManager::ShowFail();
    runFrames(70);  // the restart button shows after a second
    engine::Image fail = renderer->readPixels();
    fail.savePng(testing::TempDir() + "ui_root_fail_" + size + ".png");
    expectPixel(fail, at(455), at(530), 0x2f, 0xbf, 0x5b);  // the skip button
    expectPixel(fail, at(130), at(672), 0x3a, 0x7b, 0xd5);  // the restart button

    engine::Node* prompt = UIManager::OpenUI(UIID::UI_Prompt, UIID::UI_None);
    prompt->getComponent<UI_Prompt>()->Init(1);
    runFrames(1);
    renderer->readPixels().savePng(testing::TempDir() + "ui_root_prompt_" + size + ".png");

    UIManager::CloseUIByID(UIID::UI_Fail);
    UIManager::OpenUI(UIID::UI_CutTo, UIID::UI_None);
    runFrames(20);
    engine::Image cut = renderer->readPixels();
    cut.savePng(testing::TempDir() + "ui_root_cutto_" + size + ".png");
    expectPixel(cut, at(10), at(10), 0x10, 0x18, 0x28);  // closing in from the corners
    expectPixel(cut, at(270), at(480), 0xff, 0xff, 0xff);  // the hole in the middle

    // Coins of a reward fly over the screens to the top bar's gold.
    runFrames(40);
    Qrn_Game* game = scene->createNode("Match")->addComponent<Qrn_Game>();
    game->m_UIAddAnim_Prefabs = {engine::loadTemplate("Prefabs/Effects/AddItem_Gold")};
    UIManager::OpenUI(UIID::UI_Top, UIID::UI_None);
    game->OnAddAwardAnim(AwardData{0, 0, "250"}, {width * 0.5f, height * 0.3f, 0});
    runFrames(30);
    engine::Image coins = renderer->readPixels();
    coins.savePng(testing::TempDir() + "ui_root_coins_" + size + ".png");
    int golden = 0;  // pixels of the coins' face, which nothing else on screen has
    for (int y = 0; y < coins.height; ++y)
      for (int x = 0; x < coins.width; ++x) {
        const uint8_t* p = coins.pixel(x, y);
        golden += std::abs(p[0] - 0xff) < 4 && std::abs(p[1] - 0xd9) < 4 && std::abs(p[2] - 0x5a) < 4;
      }
    EXPECT_GT(golden, 100);
  }
}

// The three screens after a win at a phone's full size: the ranking once its
// list has scrolled, the pass award at 100 % with its claim button, and the
// win screen with its spinner and both buttons (ui_root_{rank,passaward,win}.png).
TEST_F(UiRootRender, TheScreensAfterAWinDraw) {
  if (!openWindow(1080, 1920)) GTEST_SKIP() << "no offscreen GL context here";
  if (!buildScreens(5, {0.35f, 0.45f, 0.55f, 1})) GTEST_SKIP() << "no GL context";
  run(0.05f);
  UIManager::CloseUIByID(UIID::UI_Loading);
  UserData::SetGold(1234);
  UserData::SetPlayerRankAndScore(48213, 2450);
  UserData::SetRecentPassAward(0, 5, 85);
  config->stageCache->OnReset();
  config->stageCache->SetAwardVar(2.5f);

  UIManager::ShowWin();
  run(2.3f);  // the list has scrolled to the new rank and the counters have stopped
  engine::Image rank = renderer->readPixels();
  rank.savePng(testing::TempDir() + "ui_root_rank.png");
  expectPixel(rank, 290, 1590, 0x3a, 0x7b, 0xd5);  // the continue button

  UIManager::GetUi(UIID::UI_Rank)->getComponent<UI_Rank>()->OnClick_Close_Btn();
  run(1.7f);  // 85 % and at least 20 more: complete, the claim and the skip shown
  engine::Image pass = renderer->readPixels();
  pass.savePng(testing::TempDir() + "ui_root_passaward.png");
  expectPixel(pass, 900, 1370, 0x2f, 0xbf, 0x5b);  // the claim button

  UIManager::GetUi(UIID::UI_PassAward)->getComponent<UI_PassAward>()->OnClick_Skip_Btn();  // opens the win screen
  run(1.2f);
  engine::Image win = renderer->readPixels();
  win.savePng(testing::TempDir() + "ui_root_win.png");
  expectPixel(win, 900, 1310, 0x2f, 0xbf, 0x5b);  // the doubling button
}

// The shop with a few items owned, the gift draw's reveal, and the settings
// over the main screen with and without the language list open, at a phone's
// full size (ui_root_{shop,gift,settings,settings_list}.png).
TEST_F(UiRootRender, TheShopTheGiftAndTheSettingsDraw) {
  if (!openWindow(1080, 1920)) GTEST_SKIP() << "no offscreen GL context here";
  if (!buildScreens(7, {0.35f, 0.45f, 0.55f, 1})) GTEST_SKIP() << "no GL context";
  run(0.05f);
  UIManager::CloseUIByID(UIID::UI_Loading);
  UserData::SetGold(23450);
  for (int32_t id : {3, 5, 8}) UserData::SetBallNum(id, 1);
  UserData::SetRecentBall(5);
  UIManager::OpenUI(UIID::UI_Main, UIID::UI_None);
  UIManager::OpenUI(UIID::UI_Shop, UIID::UI_None);
  run(0.1f);
  engine::Image shop = renderer->readPixels();
  shop.savePng(testing::TempDir() + "ui_root_shop.png");
  expectPixel(shop, 290, 1590, 0x2f, 0xbf, 0x5b, 12);  // the advert gold button

  UIManager::GetUi(UIID::UI_Shop)->getComponent<UI_Shop>()->OnClick_GoldLotto_Btn();
  run(0.75f);
  renderer->readPixels().savePng(testing::TempDir() + "ui_root_gift_open.png");
  run(0.5f);
  engine::Image gift = renderer->readPixels();
  gift.savePng(testing::TempDir() + "ui_root_gift.png");
  EXPECT_EQ(UserData::GetGold(), 22450);
  UIManager::GetUi(UIID::UI_OpenGift)->getComponent<UI_OpenGift>()->OnClick_Draw_Btn();
  UIManager::GetUi(UIID::UI_Shop)->getComponent<UI_Shop>()->OnClick_Close_Btn();

  UserData::CloseShake();  // one switch of each kind
  UIManager::GetUi(UIID::UI_Main)->getComponent<UI_Main>()->OnClick_Setting_Btn();
  run(0.1f);
  engine::Image settings = renderer->readPixels();
  settings.savePng(testing::TempDir() + "ui_root_settings.png");
  expectPixel(settings, 540, 1340, 0x3a, 0x7b, 0xd5, 12);  // the close button
  // The language list opened, every language in its own script.
  UIManager::GetUi(UIID::UI_Setting)->getComponent<UI_Setting>()->m_Language_Dropdown->show();
  run(0.05f);
  renderer->readPixels().savePng(testing::TempDir() + "ui_root_settings_list.png");
}

// The screens a player reads most, at the smallest common phone size, in the
// language with the longest words and in Japanese (screen_<name>_<language>.png
// in the test temporary folder, or in AA_SCREENSHOT_DIR when it is set): a
// look shows clipped, overlapping or tiny text that the fit check cannot see.
TEST_F(UiRootRender, TheScreensDrawInRussianAndJapanese) {
  if (!openWindow(540, 960)) GTEST_SKIP() << "no offscreen GL context here";
  const char* dir = std::getenv("AA_SCREENSHOT_DIR");
  const std::string folder = dir && *dir ? std::string(dir) + "/" : testing::TempDir();
  for (auto lang : {UI_Config::Lang::Russian, UI_Config::Lang::Japanese}) {
    if (!buildScreens(5, {0.35f, 0.45f, 0.55f, 1}, lang)) GTEST_SKIP() << "no GL context";
    const std::string language = UI_Config::LanguageName(static_cast<int32_t>(lang));
    auto save = [&](const char* name) {
      EXPECT_TRUE(renderer->readPixels().savePng(folder + "screen_" + name + "_" + language + ".png")) << name;
    };
    run(0.05f);
    UIManager::CloseUIByID(UIID::UI_Loading);
    UserData::SetGold(884500);
    UserData::SetPlayerRankAndScore(48213, 2450);
    UserData::SetRecentPassAward(0, 5, 85);
    config->stageCache->OnReset();
    config->stageCache->SetAwardVar(2.5f);

    UIManager::ShowWin();
    run(2.3f);
    save("ranking");
    UIManager::GetUi(UIID::UI_Rank)->getComponent<UI_Rank>()->OnClick_Close_Btn();
    run(1.7f);
    save("passaward");
    UIManager::GetUi(UIID::UI_PassAward)->getComponent<UI_PassAward>()->OnClick_Skip_Btn();
    run(1.2f);
    save("win");
    UIManager::CloseAllUI();
    UIManager::ShowFail();
    run(1.2f);
    save("fail");
    UIManager::CloseAllUI();
    UIManager::OpenUI(UIID::UI_Main, UIID::UI_None);
    UIManager::OpenUI(UIID::UI_Shop, UIID::UI_None);
    run(0.1f);
    save("shop");
    UIManager::GetUi(UIID::UI_Shop)->getComponent<UI_Shop>()->OnClick_Close_Btn();
    UIManager::GetUi(UIID::UI_Main)->getComponent<UI_Main>()->OnClick_Setting_Btn();
    run(0.1f);
    save("settings");
    UIManager::CloseAllUI();
    UIManager::OpenUI(UIID::UI_Main, UIID::UI_None);
    run(0.1f);
    save("main");
  }
}

// Screens come in with their template's animations: the fail screen's ribbon
// mid-slide and its skip button mid-pulse a few frames after opening, then
// at rest; the loading word with its typed dots (ui_root_fail_opening.png,
// ui_root_fail_opened.png, ui_root_loading_dots.png).
TEST_F(UiRootRender, ScreensAnimateInAsTheyOpen) {
  if (!openWindow(540, 960)) GTEST_SKIP() << "no offscreen GL context here";
  if (!buildScreens(1, {0.35f, 0.45f, 0.55f, 1})) GTEST_SKIP() << "no GL context";
  runFrames(40);
  engine::Node* dots = root->find("UI_Loading/LoadingRow/Dots");
  ASSERT_NE(dots, nullptr);
  EXPECT_EQ(dots->getComponent<engine::Text>()->text, "..") << "one dot a third of a second";
  renderer->readPixels().savePng(testing::TempDir() + "ui_root_loading_dots.png");
  UIManager::CloseUIByID(UIID::UI_Loading);

  UIManager::ShowFail();
  engine::Node* ribbon = UIManager::GetUi(UIID::UI_Fail)->find("Ribbon");
  ASSERT_NE(ribbon, nullptr);
  auto* rect = ribbon->getComponent<engine::RectTransform>();
  runFrames(5);
  float restY = rect->anchoredPosition().y;
  renderer->readPixels().savePng(testing::TempDir() + "ui_root_fail_opening.png");
  runFrames(60);
  EXPECT_GT(restY, rect->anchoredPosition().y + 50) << "the ribbon was still sliding down";
  renderer->readPixels().savePng(testing::TempDir() + "ui_root_fail_opened.png");
}

}  // namespace
