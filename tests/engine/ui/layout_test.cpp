// Canvas scaling, anchors, pivots and the canvas-unit / world-position mapping.
#include <gtest/gtest.h>

#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "tests/engine/ui/ui_test_scene.h"

namespace engine {
namespace {

using uitest::pixelOf;
using uitest::UiScene;

void expectNear(Vec2 actual, Vec2 expected, float tol = 0.01f) {
  EXPECT_NEAR(actual.x, expected.x, tol);
  EXPECT_NEAR(actual.y, expected.y, tol);
}

struct WindowCase {
  Vec2 screen;
  float scale;         // width is matched: window width / 1080
  float canvasHeight;  // in canvas units
};

TEST(UiLayout, AnchorsAndPivotsAtThreeWindowSizes) {
  for (WindowCase c : {WindowCase{{540, 960}, 0.5f, 1920}, WindowCase{{1080, 1920}, 1.0f, 1920},
                       WindowCase{{720, 1600}, 720.0f / 1080, 2400}}) {
    SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y);
    UiScene s(c.screen);
    // Top-right corner, pivot at its own top-right, 20 in and 30 down.
    RectTransform* corner = s.element("Corner", {-20, -30}, {200, 100}, nullptr, {1, 1}, {1, 1});
    // Stretched across the width with 40-unit margins, 150 high, at the bottom.
    RectTransform* bar = s.element("Bar", {0, 0}, {-80, 150}, nullptr, {0, 0}, {0.5f, 0});
    bar->anchorMax = {1, 0};
    // A child pinned to its parent's bottom-left corner with its own bottom-left pivot.
    RectTransform* child = s.element("Child", {10, 10}, {50, 50}, &corner->node(), {0, 0}, {0, 0});
    s.idle();

    EXPECT_NEAR(s.canvas->scaleFactor(), c.scale, 1e-5f);
    EXPECT_NEAR(s.canvas->canvasSize().x, 1080, 0.01f);
    EXPECT_NEAR(s.canvas->canvasSize().y, c.canvasHeight, 0.05f);

    Vec2 topRight = pixelOf(*corner);  // the pivot
    expectNear(topRight, {c.screen.x - 20 * c.scale, c.screen.y - 30 * c.scale});
    Vec3 corners[4];
    corner->worldCorners(corners);
    expectNear({corners[0].x, corners[0].y}, {topRight.x - 200 * c.scale, topRight.y - 100 * c.scale});

    EXPECT_NEAR(bar->rect().width, 1000, 0.01f);
    bar->worldCorners(corners);
    expectNear({corners[0].x, corners[0].y}, {40 * c.scale, 0});
    expectNear({corners[2].x, corners[2].y}, {c.screen.x - 40 * c.scale, 150 * c.scale});

    Vec2 cornerMin{topRight.x - 200 * c.scale, topRight.y - 100 * c.scale};
    expectNear(pixelOf(*child), cornerMin + Vec2{10, 10} * c.scale);
  }
}

TEST(UiLayout, MatchHeightFitsTheHeight) {
  UiScene s({720, 1600});
  s.canvas->matchWidthOrHeight = 1;
  s.idle();
  EXPECT_NEAR(s.canvas->scaleFactor(), 1600.0f / 1920, 1e-5f);
  EXPECT_NEAR(s.canvas->canvasSize().y, 1920, 0.01f);
  EXPECT_NEAR(s.canvas->canvasSize().x, 720 / (1600.0f / 1920), 0.05f);
}

TEST(UiLayout, AnchoredPositionSurvivesAResizeAndFollowsNodeMoves) {
  UiScene s({1080, 1920});
  RectTransform* rt = s.element("Badge", {100, -200}, {80, 80}, nullptr, {0, 1});
  s.idle();
  expectNear(pixelOf(*rt), {100, 1720});

  // A taller window keeps the offset from the top-left anchor.
  s.ui->setScreenSize({720, 1600});
  s.idle();
  expectNear(rt->anchoredPosition(), {100, -200});
  float k = 720.0f / 1080;
  expectNear(pixelOf(*rt), {100 * k, 1600 - 200 * k});

  // Moving the node in world space (a tween would) moves the anchored position with it.
  rt->node().setPosition({360, 800, 0});
  expectNear(rt->anchoredPosition(), {360 / k, -(1600 - 800) / k}, 0.05f);
  s.idle();
  expectNear(pixelOf(*rt), {360, 800}, 0.05f);
}

TEST(UiLayout, IconFliesBetweenTwoElementsByWorldPosition) {
  UiScene s({540, 960});
  RectTransform* from = s.element("Reward", {0, 0}, {100, 100});
  RectTransform* to = s.element("GoldIcon", {-60, -60}, {60, 60}, nullptr, {1, 1});
  RectTransform* icon = s.element("Coin", {0, 0}, {40, 40});
  s.idle();
  icon->node().setPosition(from->node().position());
  Vec3 target = to->node().position();
  // Halfway through a flight, then arrival.
  icon->node().setPosition(lerp(from->node().position(), target, 0.5f));
  s.idle();
  icon->node().setPosition(target);
  s.idle();
  expectNear(icon->anchoredPosition(), {540 - 60, 960 - 60}, 0.05f);
  expectNear(pixelOf(*icon), pixelOf(*to), 0.05f);
  // One canvas unit is scaleFactor() world units on a screen canvas.
  EXPECT_NEAR(distance(from->node().position(), from->node().transformPoint({10, 0, 0})), 10 * 0.5f, 1e-4f);
}

}  // namespace
}  // namespace engine
