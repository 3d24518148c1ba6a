// Pointer state across frames, the y flip, and the InputSystem in a scene.
#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/input/input_system.h"
#include "engine/input/pointer.h"

using namespace engine;

namespace {

// The first three describe what happened during the frame, while down is the state left after its
// last event. They differ on a tap, where held is true and down is false.
struct Flags {
  bool pressed, held, released, down;
};

void expectFlags(const Pointer& p, Flags f, const char* where) {
  // A failure in this helper reports the helper's own lines, so the trace names the frame being
  // checked.
  SCOPED_TRACE(where);
  EXPECT_EQ(p.pressed(), f.pressed);
  EXPECT_EQ(p.held(), f.held);
  EXPECT_EQ(p.released(), f.released);
  EXPECT_EQ(p.isDown(), f.down);
}

}  // namespace

// Events wait in the queue until beginFrame() applies them, so each queue and beginFrame() pair
// below is one frame.
TEST(Pointer, PressHoldReleaseAcrossFrames) {
  Pointer p;
  p.beginFrame();
  expectFlags(p, {false, false, false, false}, "idle");

  p.queue({PointerEvent::Kind::Press, {10, 20}});
  p.beginFrame();
  expectFlags(p, {true, true, false, true}, "press frame");
  EXPECT_EQ(p.pressPosition(), Vec2(10, 20));

  p.queue({PointerEvent::Kind::Move, {15, 30}});
  p.beginFrame();
  expectFlags(p, {false, true, false, true}, "held frame");
  // The delta covers one frame: from (10, 20) to (15, 30) is (5, 10).
  EXPECT_EQ(p.delta(), Vec2(5, 10));

  p.beginFrame();
  expectFlags(p, {false, true, false, true}, "held, no events");
  // A frame without events must clear the delta, or a drag held still would go on moving.
  EXPECT_EQ(p.delta(), Vec2(0, 0));

  p.queue({PointerEvent::Kind::Release, {16, 31}});
  p.beginFrame();
  expectFlags(p, {false, false, true, false}, "release frame");
  EXPECT_EQ(p.position(), Vec2(16, 31));

  p.beginFrame();
  expectFlags(p, {false, false, false, false}, "after release");
  EXPECT_EQ(p.position(), Vec2(16, 31)) << "the position is kept after a release";
  // Six beginFrame() calls were made above, and the idle frames count too.
  EXPECT_EQ(p.frame(), 6u);
}

// A tap shorter than a frame must not be lost: both edges and held are reported, although the
// button is already up when the frame's events have been applied.
TEST(Pointer, PressAndReleaseInOneFrameReportBoth) {
  Pointer p;
  p.queue({PointerEvent::Kind::Press, {1, 1}});
  p.queue({PointerEvent::Kind::Release, {1, 1}});
  p.beginFrame();
  expectFlags(p, {true, true, true, false}, "tap frame");
  p.beginFrame();
  expectFlags(p, {false, false, false, false}, "next frame");

  // Release then press again within one frame while down: both edges, still down.
  p.queue({PointerEvent::Kind::Press, {2, 2}});
  // This frame consumes the press, so the next one starts with the button down and its release and
  // press are both real edges.
  p.beginFrame();
  p.queue({PointerEvent::Kind::Release, {3, 3}});
  p.queue({PointerEvent::Kind::Press, {4, 4}});
  p.beginFrame();
  expectFlags(p, {true, true, true, true}, "re-press frame");
  // The second press replaces the stored press position (2, 2).
  EXPECT_EQ(p.pressPosition(), Vec2(4, 4));
}

TEST(Pointer, StrayEventsDoNotStickTheButton) {
  Pointer p;
  p.queue({PointerEvent::Kind::Release, {5, 5}});
  p.beginFrame();
  expectFlags(p, {false, false, false, false}, "release while up is ignored");
  // The ignored release still updates the position; only its edge is dropped.
  EXPECT_EQ(p.position(), Vec2(5, 5));

  p.queue({PointerEvent::Kind::Press, {1, 1}});
  p.queue({PointerEvent::Kind::Press, {9, 9}});
  p.beginFrame();
  EXPECT_EQ(p.pressPosition(), Vec2(1, 1)) << "a press while down is not a new press";

  // cancel() takes no position, so the release it causes is reported at the last known one. That
  // is (9, 9), since the ignored second press still moved the pointer.
  p.cancel();
  p.beginFrame();
  expectFlags(p, {false, false, true, false}, "cancel ends the drag with a release");
  EXPECT_EQ(p.position(), Vec2(9, 9));
}

TEST(Pointer, WindowFeedFlipsYToBottomLeft) {
  // SDL reports (x, y) from the top-left; the pointer counts y up from the bottom.
  Pointer p;
  // The flip is y = height - y, so the window's top edge, y = 0, becomes 960 and its bottom edge,
  // y = 960, becomes 0.
  const float height = 960;
  p.press({100, 0}, height);  // top edge
  p.beginFrame();
  EXPECT_EQ(p.position(), Vec2(100, 960));
  p.move({100, 960}, height);  // bottom edge
  p.beginFrame();
  EXPECT_EQ(p.position(), Vec2(100, 0));
  p.move({100, 860}, height);
  // Move and release land in one frame and the later event decides the position: 960 - 660 = 300,
  // not the move's 960 - 860 = 100.
  p.release({100, 660}, height);
  p.beginFrame();
  EXPECT_GT(p.position().y, 0) << "dragging up the screen must raise y";
  EXPECT_EQ(p.position(), Vec2(100, 300));
}

TEST(InputSystem, AppliesQueuedEventsAtTheStartOfTheFrame) {
  Scene scene;
  // pointerOf() must work in a scene without the system, so callers need no check of their own.
  EXPECT_FALSE(pointerOf(scene).held()) << "no InputSystem: an idle pointer";
  auto* input = scene.addSystem<InputSystem>();
  ASSERT_EQ(&pointerOf(scene), &input->pointer());

  input->pointer().queue({PointerEvent::Kind::Press, {50, 60}});
  EXPECT_FALSE(input->pointer().pressed()) << "nothing changes before the frame starts";
  scene.step(1.0f / 60);
  EXPECT_TRUE(pointerOf(scene).pressed());
  // The pointer's frame counter keeps pace with the scene's, so the two can be compared.
  EXPECT_EQ(pointerOf(scene).frame(), scene.time().frame);
  scene.step(1.0f / 60);
  EXPECT_FALSE(pointerOf(scene).pressed());
  // The second step has no new events: the press edge is gone but the button stays held.
  EXPECT_TRUE(pointerOf(scene).held());
}

TEST(InputSystem, TakesButtonZeroFromWindowEvents) {
  auto event = [](WindowEvent::Type type, Vec2 position = {}, int button = 0) {
    WindowEvent e;
    e.type = type;
    e.position = position;
    e.button = button;
    return e;
  };
  InputSystem input;
  // The result tells whether the event was taken as pointer input, and button 1 is not.
  EXPECT_FALSE(input.feed(event(WindowEvent::Type::PointerDown, {1, 1}, 1))) << "other buttons are not the pointer";
  WindowEvent touch = event(WindowEvent::Type::PointerDown, {7, 8});
  touch.touch = true;
  EXPECT_TRUE(input.feed(touch));
  // feed() only queues, so the flags change when the frame begins.
  input.pointer().beginFrame();
  EXPECT_TRUE(input.pointer().pressed()) << "a touch is the first button";
  // No flip happens on this path: (7, 8) comes out unchanged. Flipping here as well would turn the
  // pointer upside down.
  EXPECT_EQ(input.pointer().position(), Vec2(7, 8)) << "window events are already bottom-left";

  // The release may never arrive once the window is hidden, so the event itself has to end the
  // press.
  input.feed(event(WindowEvent::Type::Hidden));
  input.pointer().beginFrame();
  EXPECT_TRUE(input.pointer().released()) << "hiding the window ends the drag";
}
