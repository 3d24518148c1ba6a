// AudioSource over the mixer (dummy driver): volume math, master volume,
// looping, timing, music, templates, and silent runs without a device.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/assets/instantiate.h"
#include "engine/assets/resources.h"
#include "engine/assets/template.h"
#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"

using namespace engine;

namespace {

// Never a real sound card, even when the runner does not set the driver (ctest
// here passes only the first of the listed environment variables).
const bool kDummyDriver = setenv("SDL_AUDIODRIVER", "dummy", 0) == 0;

// Opens the shared Audio for each test and closes it again, so no voice or device state leaks into
// the next. TearDown runs before the members are destroyed, which means the scene and its sources
// go away after the audio is already closed.
class AudioSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registerAudioComponents();
    // A fatal failure here makes gtest skip the test body but still run TearDown.
    ASSERT_TRUE(Audio::get().open()) << "tests run with SDL_AUDIODRIVER=dummy";
    // The master volume belongs to the shared Audio, not to the scene, so it is set back both
    // before and after each test.
    Audio::get().setMasterVolume(1);
    clip = resources.load<AudioClip>("beep");
    ASSERT_NE(clip, nullptr);
  }
  void TearDown() override {
    Audio::get().setMasterVolume(1);
    Audio::get().close();
  }

  // Returns a source that is set up but not playing. The scene owns it through its node, and each
  // call adds another node with the same name.
  AudioSource* makeSource(float volume = 1, bool loop = false) {
    Node* node = scene.createNode("Speaker");
    auto* source = node->addComponent<AudioSource>();
    source->setClip(clip);
    source->setVolume(volume);
    source->setLoop(loop);
    return source;
  }

  Resources resources{AA_SOURCE_DIR "/tests/fixtures/audio"};
  std::shared_ptr<const AudioClip> clip;
  // Declared last, so it is destroyed first, while the clip and resources its sources use still
  // exist.
  Scene scene;
};

}  // namespace

TEST_F(AudioSourceTest, MixerVolumeIsSourceVolumeTimesMaster) {
  struct Case {
    float source, master;
    bool mute;
    int mixer;  // 0..128
  };
  const Case cases[] = {
      {1, 1, false, 128}, {0.5f, 1, false, 64}, {0.5f, 0.5f, false, 32},
      {1, 0, false, 0},   {0.5f, 1, true, 0},   {2, 1, false, 128},  // volumes clamp to [0, 1]
      {-1, 1, false, 0},
  };
  // Looping keeps the voice alive while its volume is read. One source serves all the cases, so
  // each setter must also undo what the previous case left.
  AudioSource* source = makeSource(1, /*loop=*/true);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.source << " x " << c.master << (c.mute ? " muted" : ""));
    Audio::get().setMasterVolume(c.master);
    source->setVolume(c.source);
    source->setMute(c.mute);
    // Played after the setters, so the first check sees the volume chosen at start: 0.5 x 0.5 x
    // 128 = 32.
    source->play();
    EXPECT_EQ(Audio::get().mixerVolume(source->voice()), c.mixer) << "at play";
    // Changing the master afterwards re-applies it to what already plays.
    Audio::get().setMasterVolume(1);
    // Going to 1 and back forces a real change where the master is below 1. With source and master
    // both 0.5 the voice goes 32, 64, 32, and must not drift from repeated scaling.
    Audio::get().setMasterVolume(c.master);
    EXPECT_EQ(Audio::get().mixerVolume(source->voice()), c.mixer) << "after the master changed";
  }
}

TEST_F(AudioSourceTest, MasterVolumeZeroSilencesEveryVoiceAndComesBack) {
  AudioSource* effect = makeSource(1, true);
  AudioSource* music = makeSource(0.5f, true);
  music->setMusic(true);
  effect->play();
  music->play();
  effect->playOneShot(clip, 0.5f);
  ASSERT_NE(effect->voice(), Audio::kNoVoice);
  ASSERT_NE(music->voice(), Audio::kNoVoice);

  Audio::get().setMasterVolume(0);  // an advert opens
  EXPECT_EQ(Audio::get().mixerVolume(effect->voice()), 0);
  EXPECT_EQ(Audio::get().mixerVolume(music->voice()), 0);
  // Created only after the master went to 0, so its silence comes from play() and not from the
  // pass over running voices.
  AudioSource* late = makeSource(1, true);
  late->play();
  EXPECT_EQ(Audio::get().mixerVolume(late->voice()), 0) << "a voice started under master 0 is silent too";
  EXPECT_TRUE(effect->isPlaying()) << "master 0 mutes, it does not stop";

  Audio::get().setMasterVolume(1);  // the advert closes
  EXPECT_EQ(Audio::get().mixerVolume(effect->voice()), 128);
  // Back to 0.5 x 128 = 64, not to full: the voice's own volume has to survive the time at master
  // 0.
  EXPECT_EQ(Audio::get().mixerVolume(music->voice()), 64);
}

TEST_F(AudioSourceTest, IsPlayingFollowsTheClipLengthUnlessLooping) {
  AudioSource* once = makeSource();
  AudioSource* looping = makeSource(1, true);
  once->play();
  looping->play();
  scene.setTimeScale(0);  // sounds run on real time
  // The steps only add up passed time, nothing waits: 0.2 s is inside the 0.25 s clip, and the
  // third step makes 0.3 s and ends it.
  for (int i = 0; i < 2; ++i) scene.step(0.1f);
  EXPECT_TRUE(once->isPlaying()) << "0.2 s into a 0.25 s clip";
  scene.step(0.1f);
  EXPECT_FALSE(once->isPlaying());
  // Another 5 s, twenty lengths of the clip, so a source that forgot its loop flag would have
  // ended long ago.
  for (int i = 0; i < 50; ++i) scene.step(0.1f);
  EXPECT_TRUE(looping->isPlaying());
  EXPECT_TRUE(Audio::get().isActive(looping->voice())) << "the mixer loops it too";

  looping->stop();
  EXPECT_FALSE(looping->isPlaying());
  EXPECT_FALSE(Audio::get().isActive(looping->voice()));

  // play() restarts: the clip's time counts from the new start.
  once->play();
  // Only 0.1 s since the restart. If the time from the first run were kept, the source would
  // already count as finished.
  scene.step(0.1f);
  EXPECT_TRUE(once->isPlaying());
}

TEST_F(AudioSourceTest, DisablingOrDestroyingStopsItsVoices) {
  AudioSource* source = makeSource(1, true);
  source->play();
  source->playOneShot(clip);
  // The voice is copied before the node is switched off, so the mixer can be asked about that very
  // voice afterwards.
  Audio::Voice voice = source->voice();
  source->node().setActive(false);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_FALSE(Audio::get().isActive(voice));

  AudioSource* other = makeSource(1, true);
  other->play();
  voice = other->voice();
  scene.destroy(&other->node());
  // destroy() only marks the node; the end of this step frees it and stops the voice.
  scene.step(0.01f);
  EXPECT_FALSE(Audio::get().isActive(voice));
}

TEST_F(AudioSourceTest, TemplateFieldsAndPlayOnAwake) {
  auto tpl = loadTemplate("Prefabs/Speaker", resources);
  ASSERT_NE(tpl, nullptr);
  Node* node = instantiate(scene, tpl.get());
  auto* source = node->getComponent<AudioSource>();
  ASSERT_NE(source, nullptr);
  // Equal pointers, because the template is loaded through the fixture's own resources, whose
  // cache already holds the clip.
  EXPECT_EQ(source->clip(), clip);
  EXPECT_FLOAT_EQ(source->volume(), 0.5f);
  EXPECT_TRUE(source->loop());
  EXPECT_TRUE(source->isPlaying()) << "playOnAwake starts it on activation";
  EXPECT_EQ(Audio::get().mixerVolume(source->voice()), 64);
  EXPECT_FALSE(tpl->root().getComponent<AudioSource>()->isPlaying()) << "the template itself never sounds";
}

TEST_F(AudioSourceTest, WithoutAClipNothingPlays) {
  AudioSource* source = makeSource();
  source->setClip(nullptr);
  source->play();
  // A one-shot brings its own clip, so null has to be handled here as well as in play().
  source->playOneShot(nullptr);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->voice(), Audio::kNoVoice);
}

TEST(AudioWithoutDevice, PlaysSilentlyWithOneLogLine) {
  registerAudioComponents();
  // Closed first so that open() really tries the new driver instead of finding the audio already
  // open or already failed.
  Audio::get().close();
  const char* previous = std::getenv("SDL_AUDIODRIVER");
  // Copied, because the setenv below may invalidate the pointer that getenv returned.
  std::string saved = previous ? previous : "";
  setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
  {
    LogCapture capture;
    EXPECT_FALSE(Audio::get().open());
    EXPECT_FALSE(Audio::get().open()) << "no retry after a failure";
    EXPECT_EQ(capture.lines().size(), 1u);
    EXPECT_TRUE(capture.contains("plays silently"));
  }
  if (previous)
    setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  else
    unsetenv("SDL_AUDIODRIVER");

  // No close() in between: the rest of the test runs in the state the failed open left.
  Resources resources(AA_SOURCE_DIR "/tests/fixtures/audio");
  Scene scene;
  auto* source = scene.createNode("Speaker")->addComponent<AudioSource>();
  source->setClip(resources.load<AudioClip>("beep"));
  source->play();
  EXPECT_EQ(source->voice(), Audio::kNoVoice);
  EXPECT_TRUE(source->isPlaying()) << "timing goes on without a device";
  Audio::get().setMasterVolume(0);
  // The master volume is remembered even with no mixer to apply it to.
  EXPECT_FLOAT_EQ(Audio::get().masterVolume(), 0);
  Audio::get().setMasterVolume(1);
  scene.step(0.1f);
  scene.step(0.1f);
  // 0.3 s in all, past the 0.25 s clip, so the source ends by its own clock although no voice ever
  // existed.
  scene.step(0.1f);
  EXPECT_FALSE(source->isPlaying());
  Audio::get().close();  // the next open tries again
}

// A driver that starts but whose device will not open (the disk driver told to
// write where it cannot): SDL's audio is kept past the failure, and close()
// must give it back, or the next open would find the old driver still chosen.
TEST(AudioWithoutDevice, CloseAfterAFailedDeviceLetsTheNextOpenChooseAgain) {
  registerAudioComponents();
  Audio::get().close();
  std::string saved = std::getenv("SDL_AUDIODRIVER") ? std::getenv("SDL_AUDIODRIVER") : "";
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", AA_SOURCE_DIR "/no such folder/sound.raw", 1);
  {
    LogCapture capture;
    EXPECT_FALSE(Audio::get().open());
    EXPECT_TRUE(capture.contains("device cannot be opened")) << "the driver itself started";
  }
  EXPECT_FALSE(Audio::get().isOpen());
  Audio::get().close();
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  unsetenv("SDL_DISKAUDIOFILE");
  EXPECT_TRUE(Audio::get().open());
  // The name proves that the driver was chosen anew and the disk driver is no longer in use.
  EXPECT_EQ(Audio::get().driver(), "dummy");
  Audio::get().close();
  if (saved.empty())
    unsetenv("SDL_AUDIODRIVER");
  else
    setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
}
