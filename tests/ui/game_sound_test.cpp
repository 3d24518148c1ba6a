// What the game sounds: the click of every screen button, the music that
// follows the sound switch and falls silent under an advert, the coins
// landing on the counter, and the end of a match won or lost.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "data/award_data.h"
#include "data/ui_config.h"
#include "data/user_data.h"
#include "engine/assets/resources.h"
#include "engine/audio/audio.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/scene.h"
#include "engine/store/settings_store.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/button.h"
#include "match/match_hooks.h"
#include "match/qrn_game.h"
#include "ui/game_music.h"
#include "ui/reward_display.h"
#include "ui/screen_buttons.h"

namespace {

// Sounds are checked without listening: a sound counts as playing while a node carries an
// AudioSource holding its clip, so each test triggers an event, steps the scene by hand and counts
// those sources.
class GameSoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Resources::setSharedRoot(std::filesystem::path(AA_SOURCE_DIR) / "assets");
    engine::registerAudioComponents();
    UserData::Bind(&store);
    scene.addSystem<engine::TweenSystem>();
    config = scene.createNode("Config")->addComponent<UI_Config>();
    ASSERT_TRUE(config->IsLoadedDone()) << UI_Config::BootError();
  }
  // The hooks, the bound store and the master volume are reached through static calls and outlive
  // a test. The store is a member of the fixture, so it is unbound here before it is destroyed,
  // and the volume goes back to 1 in case a test stopped while an advert held it at 0.
  void TearDown() override {
    MatchHooks::Reset();
    UserData::Bind(nullptr);
    engine::Audio::get().setMasterVolume(1);
  }
  // The sources on `node` playing the clip at `path`.
  int Playing(engine::Node& node, const char* path) {
    // Sources are matched by clip pointer, so this relies on the shared resources returning the
    // same clip for the same path. A clip that does not load gives a count of 0.
    auto clip = engine::Resources::shared().load<engine::AudioClip>(path);
    int n = 0;
    for (engine::AudioSource* s : node.getComponents<engine::AudioSource>())
      if (clip && s->clip() == clip) ++n;
    return n;
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) scene.step(1.0f / 60);
  }

  // Members are destroyed in reverse order, so the store outlives the scene and its components.
  engine::SettingsStore store;
  engine::Scene scene{3};
  UI_Config* config = nullptr;
};

TEST_F(GameSoundTest, EveryScreenButtonClicksUnlessSoundIsOff) {
  engine::Node* screen = scene.createNode("Screen");
  auto* owner = screen->addComponent<engine::Button>();  // any component owns the listener
  engine::Node* obj = scene.createNode("Start_Btn", screen);
  auto* button = obj->addComponent<engine::Button>();
  int handled = 0;
  ASSERT_TRUE(ScreenButtons::Bind(obj, "m_Start_Btn_Obj", *owner, [&] { ++handled; }));

  button->onClick.invoke();
  EXPECT_EQ(handled, 1);
  EXPECT_EQ(Playing(config->node(), ScreenButtons::kClickSound), 1);

  UserData::CloseSound();
  button->onClick.invoke();
  EXPECT_EQ(handled, 2) << "the button still works in silence";
  // No frame has passed since the first click, so its source is still there; a click made in
  // silence would raise the count to 2.
  EXPECT_EQ(Playing(config->node(), ScreenButtons::kClickSound), 1);
  Step(60);  // the click's source goes once the clip has played
  EXPECT_EQ(Playing(config->node(), ScreenButtons::kClickSound), 0);
}

TEST_F(GameSoundTest, TheMusicLoopsWhileSoundIsOnAndAnAdvertSilencesIt) {
  auto* music = scene.createNode("Music")->addComponent<GameMusic>();
  Step();
  ASSERT_NE(music->Source(), nullptr);
  EXPECT_TRUE(music->Source()->loop());
  EXPECT_TRUE(music->Source()->music());
  EXPECT_EQ(Playing(music->node(), "Audio/music"), 1);

  config->IsPauseSound_True();  // an advert opens
  EXPECT_EQ(engine::Audio::get().masterVolume(), 0);
  config->IsPauseSound_False();
  EXPECT_EQ(engine::Audio::get().masterVolume(), 1);
  // Ten more frames give the component the chance to start another source after the advert, which
  // the count of 1 rules out.
  Step(10);
  EXPECT_EQ(Playing(music->node(), "Audio/music"), 1) << "one track, never a second on top";

  UserData::CloseSound();  // the settings' switch
  Step(2);
  EXPECT_EQ(music->Source(), nullptr);
  EXPECT_EQ(Playing(music->node(), "Audio/music"), 0);
  UserData::OpenSound();
  Step();
  EXPECT_EQ(Playing(music->node(), "Audio/music"), 1);
}

TEST_F(GameSoundTest, CoinsChimeOnceAsTheyLandAndAMatchSoundsItsEndOnce) {
  engine::Node* matchNode = scene.createNode("Match");
  auto* game = matchNode->addComponent<Qrn_Game>();
  AwardData award;
  award.num = "100";
  RewardDisplay::AddAwardAnim(award, {0, 0, 0});
  // The product is cut to whole frames before 3 are taken off. A delay of 1 second, for example,
  // would give 57 frames here and 63 after the next step, so the landing is bracketed by three
  // frames on either side.
  Step(static_cast<int>(RewardDisplay::kCreditDelay * 60) - 3);
  EXPECT_EQ(Playing(*matchNode, RewardDisplay::kCoinSound), 0) << "not before the coins arrive";
  Step(6);
  EXPECT_EQ(Playing(*matchNode, RewardDisplay::kCoinSound), 1);
  EXPECT_EQ(UserData::GetGold(), 100);

  game->gameState = GameState::Playing;
  game->OnGame_Win();
  game->OnGame_Win();  // the final ball may report twice
  EXPECT_EQ(Playing(*matchNode, Qrn_Game::kWinSound), 1);
  // Setting the state back to Playing lets the same game end a second time; the win and fail
  // sounds are counted apart by their clips.
  game->gameState = GameState::Playing;
  game->OnGame_Fail();
  game->OnGame_Fail();
  EXPECT_EQ(Playing(*matchNode, Qrn_Game::kFailSound), 1);
}

}  // namespace
