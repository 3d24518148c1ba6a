// The small screen widgets: the UI animator's steps frame by frame, the
// paging helper under real drags, and the typewriter text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/ui_test_scene.h"
#include "ui/load_text_anim.h"
#include "ui/scroll_page_tool.h"
#include "ui/ui_animation.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using engine::uitest::UiScene;
using Type = UIAnimation::AnimationType;

// An element 300 x 200 at (100, 50) on the canvas, inactive, with an animator
// of `type`; the caller sets the speeds, then activates it.
struct Animated {
  engine::RectTransform* rect;
  UIAnimation* anim;
};
// Builds the element with its image first and the animator last. Since autoPlay is set, activating
// the node is what starts the animation, and the tests do not need to call StartPlay for the first
// run.
Animated MakeAnimated(UiScene& s, Type type, bool withImage = true) {
  engine::RectTransform* rect = s.element("Element", {100, 50}, {300, 200});
  if (withImage) rect->node().addComponent<engine::UiImage>();
  // The node is switched off before the animator is added, so the animator cannot start with
  // default speeds before the test has set its own.
  rect->node().setActive(false);
  auto* anim = rect->node().addComponent<UIAnimation>();
  anim->animtype = type;
  anim->autoPlay = true;
  return {rect, anim};
}

// The frame (1-based) in which the animation reports finished, or -1.
int FramesUntilDone(UiScene& s, UIAnimation& anim, int limit = 600) {
  // Counts from the call, not from the start of the animation: frames run earlier are not
  // included. The state is checked after each frame, so the smallest result is 1, and the limit
  // keeps an endless animation from hanging the test.
  for (int frame = 1; frame <= limit; ++frame) {
    s.idle();
    if (anim.GetAnimIsDone()) return frame;
  }
  return -1;
}

// With a width of 300 the slide starts at 100 - 300 = -200 and moves 50 a frame, so it reaches 100
// in frame 6. It then rests there for two more frames before it reports finished in frame 8.
TEST(UIAnimationTest, ASlideArrivesInTheSixthFrameAndFinishesTwoFramesLater) {
  UiScene s;
  Animated a = MakeAnimated(s, Type::MoveLeftIn);
  a.anim->movespeed = 50;
  a.rect->node().setActive(true);
  EXPECT_FLOAT_EQ(a.rect->anchoredPosition().x, 100 - 300) << "starts one width to the left";
  std::vector<float> xs;
  for (int i = 0; i < 8; ++i) {
    // Checked before each frame, so the last pass proves that the animation is still running after
    // frame 7.
    EXPECT_FALSE(a.anim->GetAnimIsDone()) << "frame " << i + 1;
    s.idle();
    xs.push_back(a.rect->anchoredPosition().x);
  }
  // Exact comparison works here because all positions are whole numbers, which floats hold without
  // rounding.
  EXPECT_EQ(xs, (std::vector<float>{-150, -100, -50, 0, 50, 100, 100, 100}));
  EXPECT_TRUE(a.anim->GetAnimIsDone());
  EXPECT_EQ(a.rect->anchoredPosition().y, 50);
}

// Each start lies one element size away from the rest position (100, 50): 300 to the left or right
// gives x = -200 or 400, 200 up or down gives y = 250 or -150.
TEST(UIAnimationTest, EachSlideComesInFromItsSideToThePositionCapturedAtCreation) {
  struct Case {
    Type type;
    Vec2 start;
  } cases[] = {
      {Type::MoveLeftIn, {-200, 50}},
      {Type::MoveRightIn, {400, 50}},
      {Type::MoveTopIn, {100, 250}},
      {Type::MoveBottomIn, {100, -150}},
  };
  for (const Case& c : cases) {
    UiScene s;
    Animated a = MakeAnimated(s, c.type);
    a.anim->movespeed = 30;
    a.anim->addspeed = 600;  // it speeds up
    a.rect->node().setActive(true);
    // The element creates on activation, so the layout changes afterwards.
    a.rect->setAnchoredPosition({0, 0});
    // The first activation has captured position and size. Both are now changed and the node is
    // activated again: a slide from the left that used the new layout would start at 0 - 50 = -50,
    // not at the expected -200.
    a.rect->sizeDelta = {50, 50};
    a.rect->node().setActive(false);
    a.rect->node().setActive(true);
    EXPECT_EQ(a.rect->anchoredPosition(), c.start) << static_cast<int>(c.type);
    // Only an end within the frame limit matters here, as the growing speed makes the exact count
    // uninteresting.
    EXPECT_GT(FramesUntilDone(s, *a.anim), 0);
    // The comparison is exact, so a fast last step must land on the rest position and not
    // overshoot it.
    EXPECT_EQ(a.rect->anchoredPosition(), (Vec2{100, 50})) << "the rest position captured at creation";
  }
}

TEST(UIAnimationTest, ZoomBounceAndSpinEndWhereTheyShould) {
  UiScene s;
  Animated zoom = MakeAnimated(s, Type::ZoomIn);
  zoom.anim->scalespeed = 0.25f;
  // A scale of 2 before the start shows that the zoom ignores the node's own scale. From 0, four
  // steps of 0.25 reach 1.
  zoom.rect->node().setLocalScale({2, 2, 2});
  zoom.rect->node().setActive(true);
  EXPECT_EQ(zoom.rect->node().localScale(), (Vec3{0, 0, 0}));
  EXPECT_EQ(FramesUntilDone(s, *zoom.anim), 4);
  EXPECT_EQ(zoom.rect->node().localScale(), (Vec3{1, 1, 1})) << "a zoom in always ends at 1";

  Animated pulse = MakeAnimated(s, Type::Bounce);
  pulse.anim->bouncesize = 1.2f;
  // One pulse runs 1.125, then 1.2 because 1.25 would pass the limit, then 1.075, then 1 because
  // 0.95 would fall below it. That is four frames a pulse and eight for two.
  pulse.anim->bouncespeed = 0.125f;
  pulse.anim->bouncecount = 2;
  pulse.rect->node().setActive(true);
  float peak = 0;
  int frames = 0;
  while (!pulse.anim->GetAnimIsDone() && frames < 100) {
    s.idle();
    ++frames;
    peak = std::max(peak, pulse.rect->node().localScale().x);
    // The way down must stop at 1 in each pulse, so no frame may show the element smaller than its
    // normal size.
    EXPECT_GE(pulse.rect->node().localScale().x, 1.0f);
  }
  EXPECT_FLOAT_EQ(peak, 1.2f);
  EXPECT_EQ(frames, 8) << "two pulses of 2 frames up and 2 down";
  EXPECT_EQ(pulse.rect->node().localScale(), (Vec3{1, 1, 1}));

  Animated spin = MakeAnimated(s, Type::RotateZ);
  spin.anim->rotatespeed = 45;
  spin.rect->node().setActive(true);
  // Three frames of 45 degrees give 135. The remaining 225 degrees take the five frames counted
  // next, which makes one full turn in eight frames.
  s.idle(3);
  EXPECT_NEAR(spin.rect->node().localEulerAngles().z, 135, 1e-3f);
  EXPECT_EQ(FramesUntilDone(s, *spin.anim), 5);
  EXPECT_NEAR(spin.rect->node().localEulerAngles().z, 0, 1e-3f);
}

// The rise goes in steps of 2 up to 14 and is then cut to 15, since 16 would pass the angle. After
// that the element flips between +15 and -15, which reads as 345, and +15 appears three times for
// a rotatecount of 3 before the return to 0.
TEST(UIAnimationTest, TheWiggleRisesSmoothlyThenAlternatesAndReturnsToRest) {
  UiScene s;
  Animated a = MakeAnimated(s, Type::RotatePPZ);
  a.anim->rotateangle = 15;
  a.anim->rotatespeed = 2;
  a.anim->rotatecount = 3;
  a.rect->node().setActive(true);
  std::vector<int> angles;
  while (!a.anim->GetAnimIsDone() && angles.size() < 50) {
    s.idle();
    // Rounding can turn a reading just under a full turn into 360, and the remainder maps that
    // back to 0.
    angles.push_back(static_cast<int>(std::lround(a.rect->node().localEulerAngles().z)) % 360);
  }
  EXPECT_EQ(angles, (std::vector<int>{2, 4, 6, 8, 10, 12, 14, 15, 345, 15, 345, 15, 0}));

  // A wide swing runs smoothly both ways between 10 and 350.
  Animated wide = MakeAnimated(s, Type::RotatePPZ);
  wide.anim->rotateangle = 350;
  wide.anim->rotatespeed = 20;
  wide.anim->rotatecount = 1;
  wide.rect->node().setActive(true);
  float last = 0;
  bool falling = false;
  while (!wide.anim->GetAnimIsDone()) {
    s.idle();
    float z = wide.rect->node().localEulerAngles().z;
    // The finishing frame puts the element back to rest, which is a legitimate jump, so it is left
    // out of the smoothness check.
    if (wide.anim->GetAnimIsDone()) break;
    if (z < last) falling = true;
    // The step is 20 degrees a frame; the extra half degree allows for rounding in the angle
    // conversion.
    EXPECT_LE(std::fabs(z - last), 20.5f) << "no jump at " << z;
    last = z;
  }
  EXPECT_TRUE(falling);
}

// The fade takes 100 units a frame from 255. After two frames 55 are left and the image is still
// drawn fully opaque; the third frame uses up the rest, sets alpha to 0 and finishes.
TEST(UIAnimationTest, AFadeStaysOpaqueUntil254UnitsAreGoneAndNoGraphicEndsAtOnce) {
  UiScene s;
  Animated a = MakeAnimated(s, Type::Alpha);
  a.anim->alphspeed = 100;
  a.rect->node().setActive(true);
  auto* image = a.rect->node().getComponent<engine::UiImage>();
  s.idle(2);
  EXPECT_FLOAT_EQ(image->drawColor().a, 1) << "55 units left of 255";
  s.idle();
  EXPECT_FLOAT_EQ(image->color.a, 0);
  EXPECT_TRUE(a.anim->GetAnimIsDone());

  // Without a graphic there is nothing to fade, and the animation must still report finished, or
  // whoever waits for its end would wait forever.
  Animated bare = MakeAnimated(s, Type::Alpha, /*withImage=*/false);
  bare.rect->node().setActive(true);
  EXPECT_EQ(FramesUntilDone(s, *bare.anim), 1);
}

// The path from -300 to 300 is 600 long, so 100 a frame takes six frames. The sweep reports
// finished in the frame it arrives, without the two resting frames of a slide.
TEST(UIAnimationTest, TheSweepCrossesFromMinusToPlusItsWidth) {
  UiScene s;
  Animated a = MakeAnimated(s, Type::MoveX);
  a.rect->setAnchoredPosition({0, 0});
  a.anim->movespeed = 100;
  a.rect->node().setActive(true);
  EXPECT_FLOAT_EQ(a.rect->anchoredPosition().x, -300);
  EXPECT_EQ(FramesUntilDone(s, *a.anim), 6);
  EXPECT_FLOAT_EQ(a.rect->anchoredPosition().x, 300);
}

TEST(UIAnimationTest, TypesWithoutMotionNeverFinishAndAFinishedZoomOutStaysAtZero) {
  UiScene s;
  for (Type type : {Type::None, Type::Forward, Type::Gravity, Type::RotateY, Type::Bubble}) {
    Animated a = MakeAnimated(s, type);
    // Looping is switched on to show that even then these types neither finish nor move the
    // element during 30 frames.
    a.anim->isloop = true;
    a.rect->node().setActive(true);
    EXPECT_EQ(FramesUntilDone(s, *a.anim, 30), -1) << static_cast<int>(type);
    EXPECT_EQ(a.rect->anchoredPosition(), (Vec2{100, 50}));
  }
  Animated out = MakeAnimated(s, Type::ZoomOut);
  out.anim->scalespeed = 0.5f;
  out.rect->node().setActive(true);
  EXPECT_EQ(FramesUntilDone(s, *out.anim), 2);
  // The zoom out went from 1 to 0 in two steps of 0.5. Playing it again must not bring the element
  // back: it stays at 0 and is finished after one frame.
  out.anim->StartPlay();
  s.idle();
  EXPECT_TRUE(out.anim->GetAnimIsDone());
  EXPECT_EQ(out.rect->node().localScale(), (Vec3{0, 0, 0}));
}

TEST(UIAnimationTest, ALoopRestartsFromItsStartPoseAndRunsWhileGameTimeStands) {
  UiScene s;
  // With the time scale at 0 game time stands still, so the animation can only advance if it does
  // not depend on it.
  s.scene.setTimeScale(0);  // an advert is open
  Animated a = MakeAnimated(s, Type::MoveRightIn);
  a.anim->movespeed = 150;
  a.anim->isloop = true;
  a.rect->node().setActive(true);
  // The slide runs from 400 over 250 to 100 in two frames of 150 and rests for two more, hence 4.
  // The next frame only puts it back to 400, and movement resumes in the frame after that.
  EXPECT_EQ(FramesUntilDone(s, *a.anim), 4);
  s.idle();
  EXPECT_FALSE(a.anim->GetAnimIsDone()) << "restarted";
  EXPECT_FLOAT_EQ(a.rect->anchoredPosition().x, 400);
  s.idle();
  EXPECT_FLOAT_EQ(a.rect->anchoredPosition().x, 250);
}

TEST(UIAnimationTest, APanelSwingsInByHalfATurnAndHidesItsSwingObject) {
  UiScene s;
  Animated a = MakeAnimated(s, Type::RotateIn);
  engine::Node* panelNode = s.scene.createNode("Panel", s.canvasNode);
  engine::Node* swingNode = s.scene.createNode("Swing", s.canvasNode);
  // Hidden beforehand, so that finding it active after the start proves the animator switched it
  // on.
  swingNode->setActive(false);
  a.anim->panel = panelNode;
  a.anim->swing = swingNode;
  a.anim->rotatespeed = 30;
  a.rect->node().setActive(true);
  EXPECT_TRUE(swingNode->activeSelf());
  s.idle();
  // The animator turns the separate panel, not its own node. The panel starts half a turn away at
  // 180, so one frame of 30 leaves 150 and five more bring it to 0.
  EXPECT_NEAR(panelNode->localEulerAngles().z, 150, 1e-3f);
  EXPECT_EQ(FramesUntilDone(s, *a.anim), 5);
  EXPECT_NEAR(panelNode->localEulerAngles().z, 0, 1e-3f);
  EXPECT_FALSE(swingNode->activeSelf());
}

// A 600-wide viewport at the window centre whose content holds `pages`
// pages side by side, each as wide as the view.
struct Pager {
  engine::ScrollView* view;
  ScrollPageTool* tool;
};
Pager MakePager(UiScene& s, int pages) {
  engine::RectTransform* viewport = s.element("Pager", {0, 0}, {600, 400});
  viewport->node().addComponent<engine::UiImage>();
  auto* view = viewport->node().addComponent<engine::ScrollView>();
  view->vertical = false;
  // Without inertia the view does not coast after a drag, so any movement after the release comes
  // from the paging tool.
  view->inertia = false;
  engine::RectTransform* content =
      s.element("Grid", {0, 0}, {600.0f * pages, 400}, &viewport->node(), {0, 0.5f}, {0, 0.5f});
  view->content = content;
  for (int i = 0; i < pages; ++i)
    s.element(("Page" + std::to_string(i)).c_str(), {600.0f * i, 0}, {600, 400}, &content->node(), {0, 0.5f}, {0, 0.5f});
  auto* tool = viewport->node().addComponent<ScrollPageTool>();
  // The grid is assigned after the tool has been added, so the tests run an idle frame before they
  // ask the tool for its pages.
  tool->uUIGrid = &content->node();
  return {view, tool};
}

TEST(ScrollPageToolTest, ASwipeLongerThan70PixelsTurnsOnePageAndTheViewGlidesThere) {
  UiScene s;
  Pager p = MakePager(s, 3);
  s.idle();
  ASSERT_EQ(p.tool->GetTotalPages(), 3);

  // The limit is exclusive: 70 pixels spring back, while the 71 of the next drag turn the page.
  // The long idle that follows each drag gives the glide time to settle.
  s.drag({600, 960}, {530, 960});  // 70 pixels: not a page turn
  EXPECT_EQ(p.tool->GetCurrentPageIndex(), 0);
  s.idle(120);
  EXPECT_NEAR(p.view->horizontalNormalizedPosition(), 0, 1e-3f) << "glided back to the page";

  s.drag({600, 960}, {529, 960});  // 71 pixels to the left: the next page
  EXPECT_EQ(p.tool->GetCurrentPageIndex(), 1);
  // The index and the target change as soon as the drag ends, before the view gets there. Page 1
  // of 3 lies at 1 / (3 - 1) = 0.5 of the scroll range.
  EXPECT_FLOAT_EQ(p.tool->GetTargetPagePosition(), 0.5f);
  s.idle(120);
  EXPECT_NEAR(p.view->horizontalNormalizedPosition(), 0.5f, 1e-3f);

  s.drag({500, 960}, {700, 960});  // to the right: back a page
  EXPECT_EQ(p.tool->GetCurrentPageIndex(), 0);
}

// Page numbers stay within 0 and the page count minus one, whether the request is a step past an
// end or a direct jump.
TEST(ScrollPageToolTest, ThePagesEndsStayAndOnePageLiesAtZero) {
  UiScene s;
  Pager p = MakePager(s, 3);
  s.idle();
  p.tool->ToLeft();
  EXPECT_EQ(p.tool->GetCurrentPageIndex(), 0) << "no page before the first";
  p.tool->SetCurrentPageIndex(2);
  p.tool->ToRight();
  EXPECT_EQ(p.tool->GetCurrentPageIndex(), 2) << "no page after the last";
  EXPECT_FLOAT_EQ(p.tool->GetTargetPagePosition(), 1);
  p.tool->SetCurrentPageIndex(7);  // no such page: logged, nothing changes
  EXPECT_EQ(p.tool->GetCurrentPageIndex(), 2);

  UiScene single;
  // With one page the usual index / (pages - 1) would divide zero by zero. The target must be 0
  // instead and the scroll position a finite number, even after a swipe of 300 pixels, far beyond
  // the turning limit.
  Pager one = MakePager(single, 1);
  single.idle();
  EXPECT_EQ(one.tool->GetTotalPages(), 1);
  one.tool->ToRight();
  single.drag({600, 960}, {300, 960});
  single.idle(30);
  EXPECT_EQ(one.tool->GetCurrentPageIndex(), 0);
  EXPECT_FLOAT_EQ(one.tool->GetTargetPagePosition(), 0);
  EXPECT_TRUE(std::isfinite(one.view->horizontalNormalizedPosition()));
}

// A text typed by a LoadText_Anim, and what it showed frame by frame.
std::vector<std::string> Typed(const std::string& words, int startShown, float speed, int frames) {
  UiScene s;
  engine::RectTransform* rect = s.element("Label", {0, 0}, {400, 100});
  auto* text = rect->node().addComponent<engine::Text>();
  // The full text is in place before the animator is added, since the animator shortens and
  // regrows this same string. Entry i of the result is what the label showed after frame i + 1.
  text->text = words;
  auto* anim = rect->node().addComponent<LoadText_Anim>();
  anim->startShowCharNum = startShown;
  anim->speed = speed;
  std::vector<std::string> shown;
  for (int i = 0; i < frames; ++i) {
    s.idle();
    shown.push_back(text->text);
  }
  return shown;
}

TEST(LoadTextAnimTest, TheTextGrowsACharacterAtATimeAndStartsOverBeforeTheLast) {
  // 30 frames a character: the word, then one and two dots, then over again.
  std::vector<std::string> shown = Typed("Loading...", 7, 2.0f, 100);
  EXPECT_EQ(shown[0], "Loading");
  EXPECT_EQ(shown[29], "Loading");
  // Sampled a little after the change at 30 frames, so the test does not depend on the exact
  // frame; 61 and 91 do the same for the next two changes.
  EXPECT_EQ(shown[31], "Loading.");
  EXPECT_EQ(shown[61], "Loading..");
  // After 90 frames the cycle is over: instead of the third dot the text falls back to its seven
  // fixed characters.
  EXPECT_EQ(shown[91], "Loading");
  for (const std::string& s : shown) EXPECT_NE(s, "Loading...") << "the whole text never stays on screen";

  // Characters, not bytes: a Japanese word never shows half a letter.
  for (const std::string& s : Typed("読み込み中...", 5, 2.0f, 100)) EXPECT_TRUE(s.rfind("読み込み中", 0) == 0) << s;
  // A text no longer than the fixed beginning stays whole.
  for (const std::string& s : Typed("Wait", 7, 2.0f, 40)) EXPECT_EQ(s, "Wait");
}

}  // namespace
