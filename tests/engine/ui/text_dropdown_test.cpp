// UI text on the glyph atlas, and the drop-down list.
#include <gtest/gtest.h>

#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/text/font_atlas.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/ui_test_scene.h"

namespace engine {
namespace {

using uitest::UiScene;

FontAtlas& testAtlas() {
  static FontAtlas atlas(FontAtlas::gameFonts(Resources::shared()));
  return atlas;
}

Text* makeText(UiScene& s, const char* name, Vec2 pos, Vec2 size, std::string value, Node* parent = nullptr) {
  auto* t = s.element(name, pos, size, parent)->node().addComponent<Text>();
  t->atlas = &testAtlas();
  t->text = std::move(value);
  return t;
}

TEST(UiText, LaysOutInsideItsRectangleWithAlignmentAndBestFit) {
  UiScene s({540, 960});
  Text* t = makeText(s, "Label", {0, 0}, {600, 200}, "Play");
  t->alignment = TextAnchor::MiddleCenter;
  t->fontSize = 60;
  t->color = {0, 0, 0, 1};
  s.ui->buildDrawList(s.scene);
  const UiDrawList& list = s.ui->drawList();
  ASSERT_EQ(list.commands().size(), 1u);
  EXPECT_EQ(list.commands()[0].texture, testAtlas().texture().get());
  ASSERT_EQ(list.vertices().size(), 4u * 4);  // four glyphs
  // Centred on the window centre, in pixels (half of canvas units here).
  float minX = 1e9f, maxX = -1e9f;
  for (const UiVertex& v : list.vertices()) {
    minX = std::min(minX, v.position.x);
    maxX = std::max(maxX, v.position.x);
    EXPECT_EQ(v.color, (Rgba{0, 0, 0, 1}));
  }
  EXPECT_NEAR((minX + maxX) / 2, 270, 6);
  EXPECT_LT(maxX - minX, 300);

  // Best fit shrinks a long line into a narrow box; the size is what layout picked.
  t->text = "A rather long sentence for a small label";
  t->horizontalOverflow = HorizontalOverflow::Overflow;
  t->bestFit = true;
  t->minSize = 10;
  t->maxSize = 80;
  s.ui->buildDrawList(s.scene);
  EXPECT_LT(t->lastLayout().fontSize, 60);
  EXPECT_TRUE(t->lastLayout().fits);
  EXPECT_LE(t->lastLayout().size.x, 600.5f);

  // Rich text colours override the text colour; the preferred size is the unwrapped extent.
  t->bestFit = false;
  t->text = "<color=#ff0000>R</color>G";
  s.ui->buildDrawList(s.scene);
  ASSERT_EQ(s.ui->drawList().vertices().size(), 8u);
  EXPECT_EQ(s.ui->drawList().vertices()[0].color, (Rgba{1, 0, 0, 1}));
  EXPECT_EQ(s.ui->drawList().vertices()[4].color, (Rgba{0, 0, 0, 1}));
  EXPECT_GT(t->preferredSize().x, 0);
}

struct DropdownRig {
  Dropdown* dropdown;
  Text* caption;
};

DropdownRig makeDropdown(UiScene& s) {
  RectTransform* rt = s.element("Language", {0, 300}, {500, 100});
  rt->node().addComponent<UiImage>();
  Text* caption = makeText(s, "Caption", {0, 0}, {480, 100}, "", &rt->node());
  auto* d = rt->node().addComponent<Dropdown>();
  d->options = {"English", "Русский", "中文", "Español"};
  d->captionText = caption;
  d->itemHeight = 100;
  d->refreshShownValue();
  return {d, caption};
}

TEST(UiDropdown, ChoosingAnOptionSetsTheValueAndCloses) {
  UiScene s;  // 1080 x 1920: units are pixels; the dropdown spans y 1210..1310
  DropdownRig r = makeDropdown(s);
  std::vector<int> changes;
  r.dropdown->onValueChanged.addListener([&](int v) { changes.push_back(v); });
  EXPECT_EQ(r.caption->text, "English");

  s.tap({540, 1260});
  ASSERT_TRUE(r.dropdown->isExpanded());
  ASSERT_EQ(r.dropdown->listNode()->childCount(), 4u);
  // Items hang below the dropdown, 100 each: item 3 is centred at 1210 - 350.
  s.tap({540, 860});
  EXPECT_FALSE(r.dropdown->isExpanded());
  EXPECT_EQ(r.dropdown->value(), 3);
  EXPECT_EQ(r.caption->text, "Español");
  EXPECT_EQ(changes, (std::vector<int>{3}));

  // Choosing the same option again does not notify.
  s.tap({540, 1260});
  s.tap({540, 860});
  EXPECT_EQ(changes.size(), 1u);

  // From code: clamped with a warning, notified on change.
  {
    LogCapture logs;
    r.dropdown->setValue(9);
    EXPECT_TRUE(logs.contains("out of 0..3"));
  }
  EXPECT_EQ(r.dropdown->value(), 3);
  r.dropdown->setValue(1);
  EXPECT_EQ(changes.back(), 1);
  EXPECT_EQ(r.caption->text, "Русский");
}

// Low on the canvas, the list hangs down unless that would reach into the
// strip kept clear at the bottom (a banner's); then it opens upward.
TEST(UiDropdown, OpensAboveWhenTheListWouldReachTheStripKeptClear) {
  struct Case {
    float keepClear;
    bool below;
  };
  for (Case c : {Case{0, true}, Case{150, true}, Case{170, false}}) {
    SCOPED_TRACE(c.keepClear);
    UiScene s;
    DropdownRig r = makeDropdown(s);
    r.dropdown->node().getComponent<RectTransform>()->setAnchoredPosition({0, -350});  // y 560..660
    r.dropdown->keepClearBelow = c.keepClear;
    s.tap({540, 610});
    ASSERT_TRUE(r.dropdown->isExpanded());
    // Four items of 100, the first at the top: the last one spans y 160..260
    // below, 660..760 above.
    s.tap({540, c.below ? 210.0f : 710.0f});
    EXPECT_FALSE(r.dropdown->isExpanded());
    EXPECT_EQ(r.dropdown->value(), 3);
  }
}

TEST(UiDropdown, OpenListBlocksWhatLiesBeneath) {
  UiScene s;
  Button* under = s.button("Under", {0, -600}, {400, 150});  // y 285..435, well below the list
  int clicks = 0;
  under->onClick.addListener([&] { ++clicks; });
  DropdownRig r = makeDropdown(s);
  s.tap({540, 1260});
  ASSERT_TRUE(r.dropdown->isExpanded());
  s.tap({540, 360});  // on the button, but the cover is on top: closes the list only
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(r.dropdown->isExpanded());
  EXPECT_EQ(r.dropdown->value(), 0);
  s.idle();  // the list and its cover are gone at the end of the frame
  s.tap({540, 360});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(s.canvasNode->childCount(), 2u);
}

}  // namespace
}  // namespace engine
