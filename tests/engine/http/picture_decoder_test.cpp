// Downloaded pictures decode on the decoder's worker: results, refusals (with
// their log line) and callbacks all arrive in poll(), on the polling thread,
// and a job whose owner is gone is dropped.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/http/picture_decoder.h"
#include "tools/house_ad_server/png_art.h"

namespace engine {
namespace {

// Polls until nothing is pending; false after five seconds.
bool drain(PictureDecoder& decoder) {
  auto start = std::chrono::steady_clock::now();
  while (decoder.pending() > 0) {
    // The deadline keeps a job that never completes from hanging the test run. Callers wrap
    // drain() in ASSERT_TRUE, so the test stops there instead of checking results that never came.
    if (std::chrono::steady_clock::now() - start > std::chrono::seconds(5)) return false;
    // Callbacks run inside this call, on the thread that called drain().
    decoder.poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

TEST(PictureDecoder, DeliversPicturesAndRefusalsInPollOnThePollingThread) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* refusal;  // nullptr: decodes
  } cases[] = {
      {"banner", house_ad::drawSamplePng(256, 128, 0), nullptr},
      {"wide", house_ad::drawSamplePng(2049, 8, 0), "downloaded picture \"wide\" refused: 2049x8 is larger than 2048x2048"},
      {"text", {'n', 'o', 'p', 'e'}, "downloaded picture \"text\" refused: not a picture (4 bytes)"},
  };
  PictureDecoder decoder;
  LogCapture log;
  // Both vectors get their full size before any job starts, because callbacks write to them by
  // index and by reference. A refused picture also delivers a null texture, so only called[i] can
  // tell a refusal from a callback that never ran.
  std::vector<std::shared_ptr<Texture>> results(std::size(cases));
  std::vector<bool> called(std::size(cases), false);
  const auto polling = std::this_thread::get_id();
  for (size_t i = 0; i < std::size(cases); ++i)
    decoder.decode(cases[i].bytes, cases[i].name, 2048, [&, i](std::shared_ptr<Texture> t) {
      EXPECT_EQ(std::this_thread::get_id(), polling);
      called[i] = true;
      results[i] = std::move(t);
    });
  // Nothing has polled yet, so all three jobs still count as pending, even if the worker has
  // already finished some.
  EXPECT_EQ(decoder.pending(), std::size(cases));
  ASSERT_TRUE(drain(decoder));
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_TRUE(called[i]) << cases[i].name;
    if (!cases[i].refusal) {
      ASSERT_NE(results[i], nullptr) << cases[i].name;
      // Only the "banner" case decodes, which is why its width and name can be literals. A second
      // decoding case would need its own expected values.
      EXPECT_EQ(results[i]->width(), 256);
      EXPECT_EQ(results[i]->name(), "banner");
    } else {
      EXPECT_EQ(results[i], nullptr) << cases[i].name;
      EXPECT_TRUE(log.contains(cases[i].refusal)) << cases[i].name;
    }
  }
}

TEST(PictureDecoder, AJobWhoseOwnerIsGoneIsDropped) {
  Scene scene;
  Node* owner = scene.createNode("Banner");
  PictureDecoder decoder;
  bool called = false;
  decoder.decode(house_ad::drawSamplePng(64, 64, 1), "banner", 2048, [&](std::shared_ptr<Texture>) { called = true; },
                 owner);
  // The owner must go before the first poll, and the step lets the scene carry out the
  // destruction.
  scene.destroy(owner);
  scene.step(0.016f);
  // Draining first gives the last check its meaning: the job has left the pending count, so a
  // callback that has not run by now was dropped and is not just late.
  ASSERT_TRUE(drain(decoder));
  EXPECT_FALSE(called);
}

}  // namespace
}  // namespace engine
