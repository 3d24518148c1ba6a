// The window over SDL's offscreen driver: size, context, and how SDL events
// come out of the pump (pointer pixels with a bottom-left origin, a touch as the
// first button, hide and show pausing the scene).
#include "engine/platform/window.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/component.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "engine/platform/window_system.h"

namespace engine {
namespace {

// Each test opens an offscreen window, pushes hand-made SDL events into SDL's process-wide queue
// and checks what the window makes of them. Opening a window queues events of its own, so the
// tests that count events poll once first to drain them. The pointer tests read the list that
// pollEvents returns, while the scene test lets a WindowSystem pump the same queue inside
// scene.step. Positions are checked against the height given here, because y is flipped on the way
// out.
std::unique_ptr<Window> openOffscreen(int w = 540, int h = 960) {
  WindowOptions options;
  options.offscreen = true;
  options.width = w;
  options.height = h;
  options.vsync = false;
  return Window::open(options);
}

TEST(Window, OpensPortraitByDefaultAndAtTheSizeAsked) {
  for (auto [w, h] : {std::pair{540, 960}, std::pair{300, 200}}) {
    auto window = openOffscreen(w, h);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isOffscreen());
    EXPECT_EQ(window->drawableSize(), (Vec2i{w, h}));
    EXPECT_FALSE(window->quitRequested());
  }
  // openOffscreen passes a size every time, so the defaults have to be read from an untouched
  // WindowOptions.
  EXPECT_EQ(WindowOptions{}.width, 540);
  EXPECT_EQ(WindowOptions{}.height, 960);
}

TEST(Window, TheOffscreenDriverNeverMultisamplesHoweverItWasChosen) {
  // Chosen by the environment, as a benchmark or CI run does, not by the option.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  // The offscreen option is left alone, so isOffscreen() has to reflect the driver SDL really runs
  // on. The four samples asked for must then come back as 0.
  WindowOptions options;
  options.multisamples = 4;
  options.vsync = false;
  auto window = Window::open(options);
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isOffscreen());
  EXPECT_EQ(window->multisamples(), 0);
  // Starting from -1 means that a 0 can only have been written by SDL.
  int buffers = -1;
  SDL_GL_GetAttribute(SDL_GL_MULTISAMPLEBUFFERS, &buffers);
  EXPECT_EQ(buffers, 0);
}

// The flip is height minus y: 20 becomes 960 - 20 = 940, 960 becomes 0 and 0 becomes 960, so both
// edges are valid results. Buttons are renumbered too, left to 0 and right to 1.
TEST(Window, PointerEventsComeOutInDrawablePixelsFromTheBottomLeft) {
  auto window = openOffscreen(540, 960);
  ASSERT_NE(window, nullptr);
  window->pollEvents();  // whatever opening the window queued
  Uint32 id = SDL_GetWindowID(window->sdlWindow());

  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.windowID = id;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 10;
  e.button.y = 20;
  SDL_PushEvent(&e);
  // SDL_PushEvent copies the event into the queue, so one local serves for all of them. Clearing
  // it keeps fields of the last event out of the next, since SDL_Event is a union.
  e = {};
  e.type = SDL_MOUSEMOTION;
  e.motion.windowID = id;
  e.motion.x = 30;
  e.motion.y = 960;
  SDL_PushEvent(&e);
  e = {};
  e.type = SDL_MOUSEBUTTONUP;
  e.button.windowID = id;
  e.button.button = SDL_BUTTON_RIGHT;
  e.button.x = 30;
  e.button.y = 0;
  SDL_PushEvent(&e);
  // A touch mirrored as a mouse event must not count twice.
  e = {};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.which = SDL_TOUCH_MOUSEID;
  e.button.button = SDL_BUTTON_LEFT;
  SDL_PushEvent(&e);

  // Four events are queued and three come out. The listener hears the same three that the poll
  // returns, and a further poll yields nothing.
  std::vector<WindowEvent> heard;
  window->setListener([&](const WindowEvent& ev) { heard.push_back(ev); });
  const auto& events = window->pollEvents();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].type, WindowEvent::Type::PointerDown);
  EXPECT_EQ(events[0].position, (Vec2{10, 940}));
  EXPECT_EQ(events[0].button, 0);
  EXPECT_EQ(events[1].type, WindowEvent::Type::PointerMove);
  EXPECT_EQ(events[1].position, (Vec2{30, 0}));
  EXPECT_EQ(events[2].type, WindowEvent::Type::PointerUp);
  EXPECT_EQ(events[2].position, (Vec2{30, 960}));
  EXPECT_EQ(events[2].button, 1);
  EXPECT_EQ(heard.size(), 3u);
  EXPECT_TRUE(window->pollEvents().empty());
}

TEST(Window, OneFingerDrivesThePointerAsTheFirstButton) {
  auto window = openOffscreen(200, 400);
  ASSERT_NE(window, nullptr);
  window->pollEvents();
  // SDL gives finger positions as fractions of the window from its top left, not as pixels.
  auto finger = [](Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    SDL_PushEvent(&e);
  };
  // Finger 7 goes down first and owns the pointer until it lifts. In a 200x400 window x is 0.5 *
  // 200 = 100, and y of 0.25, 0.5 and 1.0 becomes 300, 200 and 0 from the bottom.
  finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f);
  finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f);    // a second finger is ignored
  finger(SDL_FINGERMOTION, 8, 0.2f, 0.2f);  // and so are its moves
  finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f);
  finger(SDL_FINGERUP, 7, 0.5f, 1.0f);
  const auto& events = window->pollEvents();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].type, WindowEvent::Type::PointerDown);
  EXPECT_TRUE(events[0].touch);
  EXPECT_EQ(events[0].button, 0);
  EXPECT_EQ(events[0].position, (Vec2{100, 300}));
  EXPECT_EQ(events[1].position, (Vec2{100, 200}));
  EXPECT_EQ(events[2].type, WindowEvent::Type::PointerUp);
  EXPECT_EQ(events[2].position, (Vec2{100, 0}));
}

TEST(Window, LosingTheWindowReleasesAHeldPointer) {
  auto window = openOffscreen(200, 400);
  ASSERT_NE(window, nullptr);
  window->pollEvents();
  Uint32 id = SDL_GetWindowID(window->sdlWindow());
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.windowID = id;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 50;
  e.button.y = 100;
  SDL_PushEvent(&e);
  e = {};
  e.type = SDL_WINDOWEVENT;
  e.window.windowID = id;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  SDL_PushEvent(&e);
  // One press went in, yet two events come out: losing focus makes up the missing PointerUp, at
  // the last known position (400 - 100 = 300) and for the button that was held.
  const auto& events = window->pollEvents();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[1].type, WindowEvent::Type::PointerUp);
  EXPECT_EQ(events[1].position, (Vec2{50, 300}));
  EXPECT_EQ(events[1].button, 0);
  // Nothing left to release the next time.
  SDL_PushEvent(&e);
  // The event pushed again is still the focus loss. With no button held it produces no second
  // PointerUp.
  EXPECT_TRUE(window->pollEvents().empty());
}

// Keeps every onPause value in order, so a repeated or missing notification shows up as well as a
// wrong one.
class PauseProbe : public Component {
 public:
  std::vector<bool> pauses;

 protected:
  void onPause(bool paused) override { pauses.push_back(paused); }
};

TEST(WindowSystem, HidingPausesTheSceneAndShowingResumesItWithoutLosingState) {
  auto window = openOffscreen(200, 400);
  ASSERT_NE(window, nullptr);
  window->pollEvents();
  // Declared after the window, so the scene and its WindowSystem are destroyed before the window
  // they were given.
  Scene scene;
  scene.addSystem<WindowSystem>(*window);
  auto* probe = scene.createNode("probe")->addComponent<PauseProbe>();
  scene.step(1.0f / 60);  // started components hear pauses

  auto windowEvent = [&](Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(window->sdlWindow());
    e.window.event = what;
    SDL_PushEvent(&e);
  };
  // The event only waits in the queue here; the next scene.step pumps it and passes the change on
  // to the components.
  windowEvent(SDL_WINDOWEVENT_MINIMIZED);
  scene.step(1.0f / 60);
  EXPECT_TRUE(window->isHidden());
  windowEvent(SDL_WINDOWEVENT_RESTORED);
  scene.step(1.0f / 60);
  EXPECT_FALSE(window->isHidden());
  EXPECT_EQ(probe->pauses, (std::vector<bool>{true, false}));

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  scene.step(1.0f / 60);
  EXPECT_TRUE(window->quitRequested());
}

}  // namespace
}  // namespace engine
