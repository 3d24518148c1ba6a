// Slider dragging, scroll view inertia and edges, scrollbars, event triggers.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/event_trigger.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "tests/engine/ui/ui_test_scene.h"

namespace engine {
namespace {

using uitest::UiScene;

struct SliderRig {
  Slider* slider;
  RectTransform* fill;
  RectTransform* handle;
};

// A 600 x 40 slider at the centre of a 1080 x 1920 window: x 240..840.
SliderRig makeSlider(UiScene& s) {
  RectTransform* root = s.element("Slider", {0, 0}, {600, 40});
  root->node().addComponent<UiImage>();
  RectTransform* fillArea = s.element("FillArea", {0, 0}, {0, 0}, &root->node(), {0, 0});
  fillArea->anchorMax = {1, 1};
  RectTransform* fill = s.element("Fill", {0, 0}, {0, 0}, &fillArea->node(), {0, 0});
  fill->node().addComponent<UiImage>();
  RectTransform* handle = s.element("Handle", {0, 0}, {40, 60}, &fillArea->node());
  auto* slider = root->node().addComponent<Slider>();
  slider->fillRect = fill;
  slider->handleRect = handle;
  slider->maxValue = 20;
  return {slider, fill, handle};
}

TEST(UiSlider, PressAndDragSetTheValueAndNotify) {
  UiScene s;
  SliderRig r = makeSlider(s);
  std::vector<float> seen;
  r.slider->onValueChanged.addListener([&](float v) { seen.push_back(v); });

  s.press({390, 960});  // a quarter along
  EXPECT_NEAR(r.slider->value(), 5, 0.01f);
  s.moveTo({540, 1000});  // past the drag threshold: halfway
  s.moveTo({690, 990});
  EXPECT_NEAR(r.slider->value(), 15, 0.01f);
  s.moveTo({2000, 990});  // beyond the end: clamped
  s.release({2000, 990});
  EXPECT_EQ(r.slider->value(), 20);
  EXPECT_EQ(r.fill->anchorMax.x, 1);
  EXPECT_EQ(r.handle->anchorMin.x, 1);
  ASSERT_GE(seen.size(), 3u);
  EXPECT_EQ(seen.back(), 20);

  // From code: clamped, notified only on change, and the fill follows.
  seen.clear();
  r.slider->setValue(29);  // a tapped gauge above its maximum shows full
  EXPECT_EQ(r.slider->value(), 20);
  EXPECT_TRUE(seen.empty());
  r.slider->setValueWithoutNotify(4);
  EXPECT_TRUE(seen.empty());
  EXPECT_NEAR(r.fill->anchorMax.x, 0.2f, 1e-6f);
  s.idle();
  EXPECT_NEAR(r.fill->rect().width, 120, 0.01f);

  // Not interactable: presses change nothing.
  r.slider->interactable = false;
  s.press({840, 960});
  s.release({840, 960});
  EXPECT_EQ(r.slider->value(), 4);

  // Whole numbers round; a right-to-left slider measures from the right.
  r.slider->interactable = true;
  r.slider->wholeNumbers = true;
  r.slider->direction = Slider::Direction::RightToLeft;
  s.tap({390 + 7, 960});
  EXPECT_EQ(r.slider->value(), 15);
}

struct ScrollRig {
  ScrollView* view;
  RectTransform* content;
  Scrollbar* bar;
  Button* item;
};

// A 400 x 600 viewport at the window centre (y 660..1260) with 2000-unit-tall
// content pinned to its top, a button on the content and a vertical scrollbar.
ScrollRig makeScroll(UiScene& s) {
  RectTransform* viewport = s.element("Scroll", {0, 0}, {400, 600});
  viewport->node().addComponent<UiImage>();
  auto* view = viewport->node().addComponent<ScrollView>();
  RectTransform* content = s.element("Content", {0, 0}, {400, 2000}, &viewport->node(), {0.5f, 1}, {0.5f, 1});
  view->content = content;
  view->horizontal = false;
  Button* item = s.button("Item", {0, -100}, {300, 100}, &content->node());
  item->node().getComponent<RectTransform>()->anchorMin = {0.5f, 1};
  item->node().getComponent<RectTransform>()->anchorMax = {0.5f, 1};
  RectTransform* track = s.element("Bar", {230, 0}, {20, 600});
  track->node().addComponent<UiImage>();
  RectTransform* handle = s.element("Handle", {0, 0}, {0, 0}, &track->node(), {0, 0});
  handle->anchorMax = {1, 1};
  handle->node().addComponent<UiImage>();
  auto* bar = track->node().addComponent<Scrollbar>();
  bar->handleRect = handle;
  bar->direction = Scrollbar::Direction::BottomToTop;
  view->verticalScrollbar = bar;
  // Rewire the scrollbar listener now that it is set.
  view->setEnabled(false);
  view->setEnabled(true);
  return {view, content, bar, item};
}

TEST(UiScrollView, FlingCoastsToRestAndDragCancelsTheClick) {
  UiScene s;
  ScrollRig r = makeScroll(s);
  int clicks = 0;
  r.item->onClick.addListener([&] { ++clicks; });
  s.idle();
  EXPECT_NEAR(r.view->verticalNormalizedPosition(), 1, 1e-4f);  // top shown

  // Drag up fast over the button: the content follows, no click.
  s.drag({540, 1160}, {540, 1460}, 5);
  EXPECT_EQ(clicks, 0);
  // It follows the pointer from where the drag began (one step past the press),
  // then has coasted for one frame.
  EXPECT_GT(r.content->anchoredPosition().y, 240);
  EXPECT_LT(r.content->anchoredPosition().y, 330);
  float speed = r.view->velocity().y;
  EXPECT_GT(speed, 1000);

  // It coasts, slowing down, and comes to rest.
  float last = r.content->anchoredPosition().y;
  int frames = 0;
  while (r.view->velocity() != Vec2{} && frames < 2000) {
    s.idle();
    ++frames;
    float now = r.content->anchoredPosition().y;
    EXPECT_GE(now, last - 1e-3f);
    last = now;
  }
  EXPECT_LT(frames, 2000);
  EXPECT_GT(last, 300);
  s.idle(5);
  EXPECT_EQ(r.content->anchoredPosition().y, last);
  // The scrollbar followed, its handle a view's share of the track.
  EXPECT_NEAR(r.bar->value(), r.view->verticalNormalizedPosition(), 1e-4f);
  EXPECT_NEAR(r.bar->size(), 600.0f / 2000, 1e-3f);

  // Back at the top, a tap without moving clicks the button inside the view.
  r.view->setVerticalNormalizedPosition(1);
  s.idle();
  s.tap({540, 1160});
  EXPECT_EQ(clicks, 1);
}

TEST(UiScrollView, ElasticEdgeSpringsBackAndScrollbarScrolls) {
  UiScene s;
  ScrollRig r = makeScroll(s);
  s.idle();
  // Pull down past the top: it moves less than the pointer, then springs back.
  s.drag({540, 1200}, {540, 900}, 6);
  float pulled = r.content->anchoredPosition().y;
  EXPECT_LT(pulled, -10);
  EXPECT_GT(pulled, -300);
  s.idle(120);
  EXPECT_NEAR(r.content->anchoredPosition().y, 0, 0.5f);
  EXPECT_EQ(r.view->velocity(), Vec2{});

  // The scrollbar's value drives the view (0 = bottom of the list shown).
  r.bar->setValue(0);
  EXPECT_NEAR(r.content->anchoredPosition().y, 1400, 0.01f);
  EXPECT_NEAR(r.view->verticalNormalizedPosition(), 0, 1e-4f);
  r.view->setVerticalNormalizedPosition(0.5f);
  s.idle();
  EXPECT_NEAR(r.content->anchoredPosition().y, 700, 0.01f);
  EXPECT_NEAR(r.bar->value(), 0.5f, 1e-4f);

  // Clamped movement never leaves the edges.
  r.view->movementType = ScrollView::MovementType::Clamped;
  r.view->setVerticalNormalizedPosition(1);
  s.drag({540, 1200}, {540, 900}, 6);
  EXPECT_NEAR(r.content->anchoredPosition().y, 0, 0.01f);
}

TEST(UiScrollView, APagingHelperOnTheSameNodeSeesTheDragToo) {
  UiScene s;
  ScrollRig r = makeScroll(s);
  auto* pager = r.view->node().addComponent<EventTrigger>();
  float startX = 0, endX = 0;
  pager->onBeginDragEvent.addListener([&](const UiPointerEvent& e) { startX = e.position.x; });
  pager->onEndDragEvent.addListener([&](const UiPointerEvent& e) { endX = e.position.x; });
  s.idle();
  s.drag({600, 1000}, {500, 1150}, 5);
  EXPECT_EQ(startX, 580);  // the first step past the threshold
  EXPECT_EQ(endX, 500);
  EXPECT_GT(r.content->anchoredPosition().y, 50);  // the view scrolled as well
}

TEST(UiEventTrigger, DragListenersOnAnyElement) {
  UiScene s;
  UiImage* img = s.image("Knob", {0, 0}, {200, 200});
  auto* trigger = img->node().addComponent<EventTrigger>();
  std::vector<std::string> events;
  Vec2 lastDelta;
  trigger->onBeginDragEvent.addListener([&](const UiPointerEvent&) { events.push_back("begin"); });
  trigger->onDragEvent.addListener([&](const UiPointerEvent& e) {
    events.push_back("drag");
    lastDelta = e.delta;
  });
  trigger->onEndDragEvent.addListener([&](const UiPointerEvent& e) {
    events.push_back("end");
    EXPECT_EQ(e.pressPosition, (Vec2{540, 960}));
  });
  s.drag({540, 960}, {540 + 40, 960}, 4);
  ASSERT_GE(events.size(), 3u);
  EXPECT_EQ(events.front(), "begin");
  EXPECT_EQ(events.back(), "end");
  EXPECT_EQ(lastDelta, (Vec2{10, 0}));
  // Below the drag threshold there is no drag at all.
  events.clear();
  s.drag({540, 960}, {545, 960}, 2);
  EXPECT_TRUE(events.empty());
}

}  // namespace
}  // namespace engine
