// Scripted pointer: timing by seconds and frames, drags, and the JSON form.
#include <gtest/gtest.h>

#include <vector>

#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/input/input_system.h"
#include "engine/input/scripted_pointer.h"

using namespace engine;

namespace {

// The values are copied because the next step overwrites the pointer's state.
struct FrameRecord {
  bool pressed, held, released;
  Vec2 position;
};

// Entry i holds the state after step i + 1, and the script's clock reads zero on the first step.
// So out[i] matches frame i, or time i * dt, in the script.
std::vector<FrameRecord> run(ScriptedPointer script, int frames, float dt = 0.1f) {
  Scene scene;
  auto* input = scene.addSystem<InputSystem>();
  input->addScript(std::move(script));
  std::vector<FrameRecord> out;
  for (int i = 0; i < frames; ++i) {
    scene.step(dt);
    const Pointer& p = input->pointer();
    out.push_back({p.pressed(), p.held(), p.released(), p.position()});
  }
  return out;
}

}  // namespace

TEST(ScriptedPointer, DragInterpolatesAndUsesRealTime) {
  ScriptedPointer script;
  // The drag starts at 0.2 s and makes 4 moves in 0.4 s, one every 0.1 s and 100 units apart. That
  // gives the press at 0.2, moves at 0.3, 0.4, 0.5 and 0.6, and the release at 0.7.
  script.drag(0.2, {100, 100}, {100, 500}, 0.4, 4);
  Scene scene;
  auto* input = scene.addSystem<InputSystem>();
  input->addScript(script);
  // With scaled time at zero, the script advances only if it counts unscaled time.
  scene.setTimeScale(0);  // an advert on screen must not stall the bot

  std::vector<FrameRecord> rec;
  for (int i = 0; i < 9; ++i) {
    scene.step(0.1f);
    const Pointer& p = input->pointer();
    rec.push_back({p.pressed(), p.held(), p.released(), p.position()});
  }
  // The first frame is t = 0: press at frame 2 (t = 0.2), moves each 0.1 s,
  // the release one step after the last move.
  EXPECT_FALSE(rec[1].held);
  EXPECT_TRUE(rec[2].pressed);
  EXPECT_EQ(rec[2].position, Vec2(100, 100));
  EXPECT_EQ(rec[3].position, Vec2(100, 200));
  EXPECT_EQ(rec[4].position, Vec2(100, 300));
  EXPECT_EQ(rec[5].position, Vec2(100, 400));
  EXPECT_EQ(rec[6].position, Vec2(100, 500));
  // The release comes a step after the last move. If both fell in one frame, the end point (100,
  // 500) would never be seen with the button still down.
  EXPECT_TRUE(rec[3].held && rec[4].held && rec[5].held && rec[6].held) << "every move is seen while held";
  EXPECT_TRUE(rec[7].released && !rec[7].held);
  EXPECT_EQ(rec[7].position, Vec2(100, 500));
  EXPECT_FALSE(rec[8].held || rec[8].released);
  // The script counts as finished once its last step, the release, has been played.
  EXPECT_TRUE(input->scriptsFinished());
}

// With the frame clock the step length does not matter: dt is 0.5 here, yet the events fall on
// frames 1, 2 and 3.
TEST(ScriptedPointer, FrameClockAndTapInOneFrame) {
  ScriptedPointer script(ScriptedPointer::Clock::Frames);
  script.tap(3, {5, 6});
  script.press(1, {1, 1}).release(2, {1, 1});  // added out of order: kept sorted
  auto rec = run(script, 5, 0.5f);
  EXPECT_TRUE(rec[1].pressed && !rec[1].released);
  EXPECT_TRUE(rec[2].released);
  // Both halves of a tap share one time, so they reach the pointer in the same frame, press first.
  EXPECT_TRUE(rec[3].pressed && rec[3].released && rec[3].held) << "tap: both edges in one frame";
  EXPECT_EQ(rec[3].position, Vec2(5, 6));
  EXPECT_FALSE(rec[4].held);
}

TEST(ScriptedPointer, AScriptAddedLaterCountsFromItsOwnStart) {
  // The autoplay bot adds one script per gesture as the game goes.
  Scene scene;
  auto* input = scene.addSystem<InputSystem>();
  // One second passes before the script exists. Measured from the start of the scene, its tap at
  // 0.2 s would already be overdue and would fire on the next step.
  for (int i = 0; i < 10; ++i) scene.step(0.1f);
  input->addScript(ScriptedPointer().tap(0.2, {1, 2}));
  scene.step(0.1f);
  scene.step(0.1f);
  // These two steps are the script's 0.0 and 0.1 s, so the tap is still ahead; the third step
  // reaches 0.2 s and plays it.
  EXPECT_FALSE(input->pointer().pressed());
  EXPECT_FALSE(input->scriptsFinished());
  scene.step(0.1f);
  EXPECT_TRUE(input->pointer().pressed() && input->pointer().released());
  EXPECT_TRUE(input->scriptsFinished());
}

TEST(ScriptedPointer, ReadsJson) {
  const char* text = R"({
    "clock": "frames",
    "events": [
      { "at": 1, "drag": { "from": [0, 0], "to": [0, 300], "duration": 3, "steps": 3 } },
      { "at": 6, "tap": [20, 30] },
      { "at": 8, "move": [40, 50] }
    ]})";
  // The second argument names the source in log lines, as the bad input test below checks.
  auto script = ScriptedPointer::fromJson(text, "inline");
  ASSERT_TRUE(script.has_value());
  EXPECT_EQ(script->clock(), ScriptedPointer::Clock::Frames);
  // The drag expands when it is read: 1 press + 3 moves + 1 release = 5, then 2 for the tap and 1
  // for the lone move.
  EXPECT_EQ(script->steps().size(), 8u);  // press, 3 moves, release, tap (2), move
  auto rec = run(*script, 10);
  EXPECT_TRUE(rec[1].pressed);
  // The drag covers 300 units in 3 steps over 3 frames: the press on frame 1, y = 100, 200 and 300
  // on frames 2 to 4, and the release on frame 5.
  EXPECT_EQ(rec[2].position, Vec2(0, 100));
  EXPECT_TRUE(rec[4].held);
  EXPECT_EQ(rec[4].position, Vec2(0, 300));
  EXPECT_TRUE(rec[5].released);
  EXPECT_TRUE(rec[6].pressed && rec[6].released);
  // A move needs no press: it changes the position with the button up.
  EXPECT_EQ(rec[8].position, Vec2(40, 50));
}

TEST(ScriptedPointer, LoadsFromResources) {
  Resources resources(AA_SOURCE_DIR "/tests/fixtures/input");
  auto script = ScriptedPointer::load(resources, "drag_up");
  ASSERT_TRUE(script.has_value());
  // Only the clock and the first and last events are checked, so the gesture in the fixture can be
  // retuned without touching this test.
  EXPECT_EQ(script->clock(), ScriptedPointer::Clock::Seconds);
  ASSERT_FALSE(script->steps().empty());
  EXPECT_EQ(script->steps().front().event.kind, PointerEvent::Kind::Press);
  EXPECT_EQ(script->steps().back().event.kind, PointerEvent::Kind::Release);
}

// One bad event rejects the whole script, even after a good one: in the "jump" case events[0] is
// valid and the message points at events[1].
TEST(ScriptedPointer, BadJsonIsLoggedAndRejected) {
  struct Case {
    const char* text;
    const char* logged;
  };
  const Case cases[] = {
      {"not json", "not a JSON object"},
      {R"({"events": 3})", "\"events\" must be a list"},
      {R"({"clock": "minutes", "events": []})", "\"clock\""},
      {R"({"events": [{"press": [1, 2]}]})", "events[0]: \"at\""},
      {R"({"events": [{"at": -1, "press": [1, 2]}]})", "events[0]: \"at\""},
      {R"({"events": [{"at": 0, "press": [1]}]})", "events[0]: \"press\""},
      {R"({"events": [{"at": 0, "tap": [1, 2]}, {"at": 1, "jump": [1, 2]}]})", "events[1]: needs one of"},
      {R"({"events": [{"at": 0, "drag": {"from": [0, 0]}}]})", "\"drag\" needs"},
      {R"({"events": [{"at": 0, "drag": {"from": [0, 0], "to": [1, 1], "duration": "long"}}]})", "\"duration\""},
      {R"({"events": [{"at": 0, "drag": {"from": [0, 0], "to": [1, 1], "steps": 0}}]})", "\"steps\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // A new capture for each case, so that a line logged by an earlier one cannot satisfy the
    // checks.
    LogCapture capture;
    EXPECT_FALSE(ScriptedPointer::fromJson(c.text, "bad_script").has_value());
    // The line must name the script as well as the fault, so that its writer can find the file.
    EXPECT_TRUE(capture.contains("bad_script"));
    EXPECT_TRUE(capture.contains(c.logged));
  }
  LogCapture capture;
  Resources resources(AA_SOURCE_DIR "/tests/fixtures/input");
  EXPECT_FALSE(ScriptedPointer::load(resources, "no_such_script").has_value());
  EXPECT_TRUE(capture.contains("no_such_script"));
}
