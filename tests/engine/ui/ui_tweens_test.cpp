// UI tween helpers on the tween module.
#include "engine/ui/ui_tweens.h"

#include <gtest/gtest.h>

#include "engine/tween/tween_system.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/ui_test_scene.h"

namespace engine {
namespace {

// Four tweens run side by side on a UI scene, which needs a TweenSystem added to advance them. The
// values are sampled midway, past the end, and after the widget is destroyed.
TEST(UiTweens, FillTextAlphaAndPositionAdvanceAndStopWithTheirWidget) {
  uitest::UiScene s;
  s.scene.addSystem<TweenSystem>();
  UiImage* mask = s.image("Mask", {0, 0}, {100, 100});
  mask->type = UiImage::Type::Filled;
  mask->fillAmount = 0.15f;
  auto* label = s.element("Label", {0, 0}, {200, 80})->node().addComponent<Text>();
  label->text = "85%";
  auto* group = mask->node().addComponent<CanvasGroup>();
  RectTransform* rt = mask->node().getComponent<RectTransform>();

  tween::fillAmount(mask, 0.0f, 0.5f).ease(Ease::Linear);
  tween::text(label, "100%", 0.5f);
  tween::fade(group, 0.0f, 0.5f).ease(Ease::Linear);
  tween::anchorPos(rt, {300, -200}, 0.5f);
  // 16 frames are 0.267 s of 0.5, so the linear fill should be near 0.15 * 0.47 = 0.07.
  for (int i = 0; i < 16; ++i) s.idle();  // about 0.25 s
  EXPECT_GT(mask->fillAmount, 0.02f);
  EXPECT_LT(mask->fillAmount, 0.13f);
  EXPECT_GT(group->alpha, 0.1f);
  EXPECT_LT(group->alpha, 0.9f);
  // 46 frames in all, about 0.77 s: the tweens are over and must rest exactly on their targets.
  for (int i = 0; i < 30; ++i) s.idle();
  EXPECT_EQ(mask->fillAmount, 0.0f);
  EXPECT_EQ(label->text, "100%");
  EXPECT_EQ(group->alpha, 0.0f);
  EXPECT_EQ(rt->anchoredPosition(), (Vec2{300, -200}));
  // From the window centre (540, 960), the offset (300, -200) gives (840, 760).
  EXPECT_EQ(uitest::pixelOf(*rt), (Vec2{840, 760}));

  // Destroying the widget ends its tween without touching it.
  tween::fillAmount(mask, 1.0f, 0.5f);
  s.scene.destroy(&mask->node());
  s.idle(5);
}

}  // namespace
}  // namespace engine
