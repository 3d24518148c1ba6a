// Pictures decode on the decoder's worker: results, refusals (with their log
// line) and callbacks all arrive in poll(), on the polling thread; a job whose
// owner is gone is dropped; and the worker thread ends with the decoder.
#include "engine/render/picture_decoder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include <unistd.h>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/render/image.h"

namespace engine {
namespace {

// Polls until nothing is pending; false after five seconds.
bool drain(PictureDecoder& decoder) {
  // The steady clock is unaffected by changes to the system time, so the limit holds even if that
  // is adjusted during a run.
  auto start = std::chrono::steady_clock::now();
  while (decoder.pending() > 0) {
    if (std::chrono::steady_clock::now() - start > std::chrono::seconds(5)) return false;
    // Callbacks run inside this call, on the thread that called drain(), so a test can read what
    // they wrote without locking once drain() returns.
    decoder.poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// The bytes of a PNG of one colour, as a file holds them.
std::vector<uint8_t> solidPng(int width, int height, uint8_t red) {
  Image image{width, height, {}};
  for (int i = 0; i < width * height; ++i) image.rgba.insert(image.rgba.end(), {red, 40, 200, 255});
  // Per process: several checkouts may run these tests at once on one machine.
  std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("aa_picture_decoder_test_" + std::to_string(::getpid()) + ".png");
  // EXPECT and not ASSERT: a failing ASSERT returns without a value, which does not compile in a
  // function that returns a vector.
  EXPECT_TRUE(image.savePng(path.string()));
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // The stream is still open, but its bytes are already copied, and POSIX lets an open file be
  // unlinked.
  std::filesystem::remove(path);
  return bytes;
}

// Linux lists one directory under /proc/self/task for each live thread of the process, so counting
// the entries counts the threads.
size_t threadCount() {
  size_t n = 0;
  for ([[maybe_unused]] const auto& task : std::filesystem::directory_iterator("/proc/self/task")) ++n;
  return n;
}

TEST(PictureDecoder, DeliversPicturesAndRefusalsInPollOnThePollingThread) {
  std::vector<uint8_t> damaged = solidPng(16, 16, 9);
  // A PNG's closing IEND chunk takes 12 bytes, so cutting 20 also removes the last 8 bytes of the
  // chunk before it.
  damaged.resize(damaged.size() - 20);  // the header promises more than the data holds
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* refusal;  // nullptr: decodes
  } cases[] = {
      {"banner", solidPng(256, 128, 200), nullptr},
      {"wide", solidPng(2049, 8, 0), "downloaded picture \"wide\" refused: 2049x8 is larger than 2048x2048"},
      {"text", {'n', 'o', 'p', 'e'}, "downloaded picture \"text\" refused: not a picture (4 bytes)"},
      {"cut", damaged, "downloaded picture \"cut\" refused: "},
  };
  // Built without arguments, the decoder words its refusals as "downloaded picture" and logs them
  // as warnings; the next test passes both explicitly.
  PictureDecoder decoder;
  LogCapture log;
  std::vector<std::shared_ptr<Texture>> results(std::size(cases));
  // A refusal delivers nullptr, which is also what results starts with; this flag tells a refusal
  // from a callback that never ran.
  std::vector<bool> called(std::size(cases), false);
  const auto polling = std::this_thread::get_id();
  // The callback takes i by value, since the loop has moved on by the time poll() runs it. The
  // vectors are taken by reference and are sized beforehand, so no slot moves.
  for (size_t i = 0; i < std::size(cases); ++i)
    decoder.decode(cases[i].bytes, cases[i].name, 2048, [&, i](std::shared_ptr<Texture> t) {
      EXPECT_EQ(std::this_thread::get_id(), polling);
      called[i] = true;
      results[i] = std::move(t);
    });
  // No poll() has run yet, so all the jobs still count as pending, even those the worker has
  // already finished.
  EXPECT_EQ(decoder.pending(), std::size(cases));
  ASSERT_TRUE(drain(decoder));
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_TRUE(called[i]) << cases[i].name;
    if (!cases[i].refusal) {
      ASSERT_NE(results[i], nullptr) << cases[i].name;
      EXPECT_EQ(results[i]->width(), 256);
      EXPECT_EQ(results[i]->name(), "banner");
      EXPECT_EQ(results[i]->pixels()[0], 200);
    } else {
      EXPECT_EQ(results[i], nullptr) << cases[i].name;
      EXPECT_TRUE(log.contains(cases[i].refusal)) << cases[i].name;
    }
  }
  EXPECT_EQ(log.count(LogLevel::Warning), 3u) << "one line a refusal";
}

TEST(PictureDecoder, ARefusalIsLoggedInTheWordsAndAtTheLevelItWasMadeWith) {
  PictureDecoder decoder("picture", LogLevel::Error);
  LogCapture log;
  bool refused = false;
  decoder.decode(std::vector<uint8_t>{1, 2, 3}, "Sprites/Questions/q", 4096,
                 [&](std::shared_ptr<Texture> t) { refused = t == nullptr; });
  ASSERT_TRUE(drain(decoder));
  EXPECT_TRUE(refused);
  EXPECT_TRUE(log.contains("picture \"Sprites/Questions/q\" refused: not a picture (3 bytes)"));
  EXPECT_EQ(log.count(LogLevel::Error), 1u);
}

TEST(PictureDecoder, AJobWhoseOwnerIsGoneIsDropped) {
  Scene scene;
  Node* owner = scene.createNode("Banner");
  PictureDecoder decoder;
  bool called = false;
  decoder.decode(solidPng(64, 64, 1), "banner", 2048, [&](std::shared_ptr<Texture>) { called = true; }, owner);
  scene.destroy(owner);
  // Destroying and stepping both happen before the first poll(), so the owner is gone before the
  // result could be delivered.
  scene.step(0.016f);
  // A dropped job must leave the pending count too, or this would run into the time limit.
  ASSERT_TRUE(drain(decoder));
  EXPECT_FALSE(called);
}

TEST(PictureDecoder, ItsWorkerThreadEndsWithItWhateverIsStillQueued) {
  size_t before = threadCount(), during = 0;
  bool called = false;
  {
    // The inner block ends the decoder's life before the threads are counted again. poll() is
    // never called here, so a callback could only come from the worker or the destructor, and
    // neither may run one.
    PictureDecoder decoder;
    std::vector<uint8_t> big = solidPng(1024, 1024, 7);
    for (int i = 0; i < 8; ++i)
      decoder.decode(big, "queued", 2048, [&](std::shared_ptr<Texture>) { called = true; });
    during = threadCount();
    EXPECT_GE(during, before + 1) << "one worker thread";
  }
  // With one thread before, there are at least 2 during, and at most during - 1 may remain.
  EXPECT_LE(threadCount(), during - 1) << "joined, not left running";
  EXPECT_FALSE(called) << "nothing is delivered once the decoder is gone";
}

}  // namespace
}  // namespace engine
