// Audio clips as resources: headers, missing and broken files.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/assets/resources.h"
#include "engine/audio/audio.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"

using namespace engine;

namespace {

// One Resources serves the file's tests that read fixtures, built on the first call and kept until
// the process ends. Its cache outlives a single load, which the pointer comparison in
// LoadsWavThroughResources relies on.
Resources& fixtures() {
  static Resources resources(AA_SOURCE_DIR "/tests/fixtures/audio");
  return resources;
}

// A minimal Ogg Vorbis file as far as headers go: an identification page and
// a last page whose granule position is the length in frames.
std::vector<uint8_t> oggHeaders(uint32_t rate, uint8_t channels, uint64_t frames) {
  std::vector<uint8_t> b;
  // Each page is a 28-byte header (4 + 1 + 1 + 8 + 12 + 1 + 1) followed by the packet. With one
  // segment the packet's size has to fit the single size byte, so keep packets under 255 bytes;
  // the two used here are 30 and 40.
  auto page = [&](uint64_t granule, const std::vector<uint8_t>& packet) {
    const char* magic = "OggS";
    b.insert(b.end(), magic, magic + 4);
    b.push_back(0);  // version
    b.push_back(0);  // flags
    // Lowest byte first: 132300 frames is 0x204CC and goes out as CC 04 02 and five zero bytes.
    for (int i = 0; i < 8; ++i) b.push_back(static_cast<uint8_t>(granule >> (8 * i)));
    for (int i = 0; i < 12; ++i) b.push_back(0);  // serial, sequence, checksum
    b.push_back(1);  // one segment
    b.push_back(static_cast<uint8_t>(packet.size()));
    b.insert(b.end(), packet.begin(), packet.end());
  };
  // Type byte, "vorbis", four version bytes and the channel count make 12 bytes, so the rate lands
  // at offsets 12 to 15. The resize then pads the packet to its 30 bytes with zeros.
  std::vector<uint8_t> ident = {1, 'v', 'o', 'r', 'b', 'i', 's', 0, 0, 0, 0, channels};
  for (int i = 0; i < 4; ++i) ident.push_back(static_cast<uint8_t>(rate >> (8 * i)));
  ident.resize(30, 0);
  page(0, ident);
  page(frames, std::vector<uint8_t>(40, 0));
  return b;
}

}  // namespace

TEST(AudioClip, LoadsWavThroughResources) {
  // Repeated in each test that loads clips, so any of them can run alone or in another order.
  registerAudioComponents();
  auto clip = fixtures().load<AudioClip>("beep");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->format(), AudioClip::Format::Wav);
  EXPECT_EQ(clip->sampleRate(), 22050);
  EXPECT_EQ(clip->channels(), 1);
  // A quarter second at 22050 Hz is 5512.5 frames, which no whole number of frames hits exactly;
  // the tolerance allows about two frames.
  EXPECT_NEAR(clip->length(), 0.25f, 1e-4f);
  EXPECT_EQ(fixtures().load<AudioClip>("beep"), clip) << "clips are cached by path";
}

TEST(AudioClip, MissingOrBrokenClipsAreLoggedByNameAndGiveNothing) {
  registerAudioComponents();
  struct Case {
    const char* path;
    const char* logged;
  };
  const Case cases[] = {
      {"Sounds/nothing_here", "\"Sounds/nothing_here\" not found"},
      {"broken", "\"broken\" cannot be read (not a RIFF/WAVE file)"},
      {"../beep", "refused"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    LogCapture capture;
    EXPECT_EQ(fixtures().load<AudioClip>(c.path), nullptr);
    EXPECT_TRUE(capture.contains(c.logged));
    // Counting all lines, not just finding the expected one, catches a failure reported twice on
    // its way up.
    EXPECT_EQ(capture.lines().size(), 1u) << "one line per missing clip";
  }
}

TEST(AudioClip, ReadsHeadersAndRejectsDamagedOnes) {
  // The damaged cases are copies of this good file with one thing changed. Their offsets assume
  // the plain 44-byte WAV header, so a fixture with extra chunks before the data would break them.
  auto beep = fixtures().readBytes("beep", {".wav"});
  ASSERT_TRUE(beep.has_value());

  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* logged;  // nullptr: accepted
  };
  std::vector<uint8_t> truncatedData = *beep;
  truncatedData.resize(44 + 1000);  // the data chunk says more than the file holds
  // 36 bytes hold the 12-byte RIFF header and the 24-byte format chunk, and end just before the
  // data chunk.
  std::vector<uint8_t> noData(beep->begin(), beep->begin() + 36);
  std::vector<uint8_t> badBits = *beep;
  // Offset 34 is the low byte of the bits per sample.
  badBits[34] = 12;
  std::vector<uint8_t> compressed = *beep;
  compressed[20] = 2;  // ADPCM
  Case cases[] = {
      {"truncated data", truncatedData, nullptr},
      {"no data chunk", noData, "no data chunk"},
      {"odd sample size", badBits, "bad sample size"},
      {"compressed", compressed, "not PCM"},
      {"empty", {}, "not a RIFF/WAVE file"},
      {"ogg without vorbis", {'O', 'g', 'g', 'S'}, "not an Ogg file"},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    LogCapture capture;
    auto clip = AudioClip::fromBytes(c.bytes, "case");
    // Only the truncated case is accepted, so one fixed length will do: 1000 bytes of 16-bit mono
    // are 500 frames, about 0.023 s. Another accepted case would need its own expected length.
    if (!c.logged) {
      ASSERT_NE(clip, nullptr);
      EXPECT_NEAR(clip->length(), 500.0f / 22050, 1e-6f);
    } else {
      EXPECT_EQ(clip, nullptr);
      EXPECT_TRUE(capture.contains(c.logged));
    }
  }

  auto ogg = AudioClip::fromBytes(oggHeaders(44100, 2, 44100 * 3), "music");
  ASSERT_NE(ogg, nullptr);
  EXPECT_EQ(ogg->format(), AudioClip::Format::Ogg);
  EXPECT_EQ(ogg->channels(), 2);
  EXPECT_NEAR(ogg->length(), 3.0f, 1e-6f);
}

TEST(AudioClip, UndecodableClipIsSilentAndLoggedOnce) {
  // The header parses, but there is no real Vorbis stream behind it.
  ASSERT_TRUE(Audio::get().open());
  auto ogg = std::shared_ptr<const AudioClip>(AudioClip::fromBytes(oggHeaders(22050, 1, 22050), "fake_ogg"));
  ASSERT_NE(ogg, nullptr);
  LogCapture capture;
  // The device is open, so the refusal comes from decoding and not from silent mode. The second
  // call must fail the same way without adding a second warning.
  EXPECT_EQ(Audio::get().play(ogg, 1, false), Audio::kNoVoice);
  EXPECT_EQ(Audio::get().play(ogg, 1, false), Audio::kNoVoice);
  EXPECT_EQ(capture.count(LogLevel::Warning), 1u);
  EXPECT_TRUE(capture.contains("fake_ogg"));
  Audio::get().close();
}

TEST(AudioClip, EveryShippedSoundLoadsAndDecodes) {
  registerAudioComponents();
  ASSERT_TRUE(Audio::get().open());
  Resources assets(AA_SOURCE_DIR "/assets");
  const char* names[] = {"button", "throw", "correct", "wrong", "glass", "coin", "win", "fail", "music"};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    auto clip = assets.load<AudioClip>(std::string("Audio/") + name);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_GT(clip->length(), 0.05f);
    // Music and effects start through different calls, so the shipped music is tried the way it is
    // meant to be played.
    Audio::Voice voice = std::string(name) == "music" ? Audio::get().playMusic(clip, 1, true)
                                                      : Audio::get().play(clip, 1, false);
    EXPECT_NE(voice, Audio::kNoVoice) << "the mixer decodes it";
    Audio::get().stop(voice);
  }
  auto music = assets.load<AudioClip>("Audio/music");
  ASSERT_NE(music, nullptr);
  EXPECT_GE(music->length(), 16.0f);
  EXPECT_LE(music->length(), 24.0f);
  Audio::get().close();
}
