// Every widget kind drawn through the renderer offscreen: the page is checked
// at a few pixels and saved (AA_UI_SCREENSHOT names the file; by default it
// goes beside the test binary).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "engine/assets/resources.h"
#include "engine/platform/window.h"
#include "engine/platform/window_system.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/text/font_atlas.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_system.h"

namespace engine {
namespace {

// Built on the first call and then shared by every label made through Page::text, so the fonts are
// loaded once and the address handed to each Text stays valid for the whole test.
FontAtlas& atlas() {
  static FontAtlas a(FontAtlas::gameFonts(Resources::shared()));
  return a;
}

// Shorthand for building the page. It borrows the scene and canvas, so both must outlive it, and a
// null parent means directly under the canvas.
struct Page {
  Scene& scene;
  Node* canvas;

  // Both anchors are the same point, so sizeDelta is the full size rather than a difference from
  // the parent. The position runs from that anchor to the pivot: anchor (0.5, 1) with y = -80 puts
  // the pivot 80 units below the top centre.
  RectTransform* rect(const char* name, Node* parent, Vec2 anchor, Vec2 pos, Vec2 size, Vec2 pivot = {0.5f, 0.5f}) {
    Node* n = scene.createNode(name, parent ? parent : canvas);
    auto* rt = n->addComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = anchor;
    rt->pivot = pivot;
    rt->sizeDelta = size;
    rt->setAnchoredPosition(pos);
    return rt;
  }
  UiImage* image(const char* name, Node* parent, Vec2 anchor, Vec2 pos, Vec2 size, Rgba color) {
    auto* img = rect(name, parent, anchor, pos, size)->node().addComponent<UiImage>();
    img->color = color;
    return img;
  }
  // Labels opt out of raycasts so that the text lying over a button or drop-down isn't itself a
  // pointer target.
  Text* text(const char* name, Node* parent, Vec2 anchor, Vec2 pos, Vec2 size, std::string value, float fontSize,
             TextAnchor align = TextAnchor::MiddleCenter) {
    auto* t = rect(name, parent, anchor, pos, size)->node().addComponent<Text>();
    t->atlas = &atlas();
    t->text = std::move(value);
    t->fontSize = fontSize;
    t->alignment = align;
    t->raycastTarget = false;
    return t;
  }
  void stretch(RectTransform* rt, float inset = 0) {
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->sizeDelta = {-2 * inset, -2 * inset};
    rt->setAnchoredPosition({0, 0});
  }
};

// A round-cornered tile for sliced images: white with a darker rim.
std::shared_ptr<Sprite> tileSprite() {
  const int n = 32;
  std::vector<uint8_t> px(n * n * 4);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      // Distances to the nearest side edge and the nearest top or bottom edge, which makes all
      // four corners come out alike from one test.
      int dx = std::min(x, n - 1 - x), dy = std::min(y, n - 1 - y);
      bool rim = dx < 3 || dy < 3;
      // Cuts the corner outside a circle of radius 6. At (1,1) 25 + 25 = 50 is over 36 and becomes
      // transparent; at (2,2) 16 + 16 = 32 stays. The sliced images use borders of 8, so the whole
      // curve lies within the corner pieces and isn't stretched.
      bool corner = dx < 6 && dy < 6 && (6 - dx) * (6 - dx) + (6 - dy) * (6 - dy) > 36;
      uint8_t* p = &px[(y * n + x) * 4];
      p[0] = p[1] = p[2] = rim ? 170 : 255;
      p[3] = corner ? 0 : 255;
    }
  auto t = Texture::fromPixels(n, n, std::move(px), "tile");
  t->mipmaps = false;
  return Sprite::fromTexture(t, "tile");
}

// A colour wheel picture for the radial fill.
std::shared_ptr<Sprite> wheelSprite() {
  const int n = 64;
  std::vector<uint8_t> px(n * n * 4);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      // Angle of the pixel around the picture's centre; distance plays no part, so each colour
      // forms a ray and a radial cut is easy to see.
      float a = std::atan2(y - n / 2.0f, x - n / 2.0f);
      uint8_t* p = &px[(y * n + x) * 4];
      // The cosine lies in -1..1, so the value stays within 0..254 and the cast to a byte can't
      // wrap. The channels are shifted by about a third of a turn each (2.1 and 4.2 radians).
      p[0] = static_cast<uint8_t>(127 + 127 * std::cos(a));
      p[1] = static_cast<uint8_t>(127 + 127 * std::cos(a + 2.1f));
      p[2] = static_cast<uint8_t>(127 + 127 * std::cos(a + 4.2f));
      p[3] = 255;
    }
  return Sprite::fromTexture(Texture::fromPixels(n, n, std::move(px), "wheel"), "wheel");
}

// Builds the whole page first, then steps the scene twice, reads the frame back and samples it.
// The pixel checks depend on positions and colours set far above them, so moving a widget or
// changing a fill amount can mean adjusting its sample point too.
TEST(UiScreenshot, EveryWidgetKindDrawsThroughTheRenderer) {
  WindowOptions options;
  options.offscreen = true;
  options.width = 540;
  options.height = 960;
  auto window = Window::open(options);
  if (!window) GTEST_SKIP() << "no offscreen GL context here";
  Scene scene;
  scene.addSystem<WindowSystem>(*window);  // the UI follows the window's size
  scene.addSystem<UiSystem>();             // before the renderer: it fills the list the renderer draws
  auto* renderer = scene.addSystem<Renderer>(window.get());
  // A window can open and the renderer still have no context, so this is checked separately; both
  // cases skip the test rather than fail it.
  if (!renderer->hasContext()) GTEST_SKIP() << "no GL context";
  renderer->settings().present = false;
  // Frames are read back: a picture is in the frame that first draws it, not decoded off the frame thread.
  renderer->settings().decodePicturesOffFrame = false;
  // The size in real pixels, which can differ from the 540 x 960 asked for; the sample offsets are
  // scaled from it.
  Vec2i drawable = window->drawableSize();
  Node* cam = scene.createNode("Camera");
  // This is also the colour expected wherever nothing is drawn: its red of 0.1 is what the check
  // past the end of the horizontal fill relies on.
  cam->addComponent<Camera>()->clearColor = {0.1f, 0.12f, 0.18f, 1};

  Node* canvasNode = scene.createNode("Canvas");
  canvasNode->addComponent<Canvas>();
  Page p{scene, canvasNode};
  auto tile = tileSprite();

  p.text("Title", nullptr, {0.5f, 1}, {0, -80}, {1000, 100}, "UI widgets", 72);
  // Buttons in a row: normal, pressed tint, disabled.
  RectTransform* row = p.rect("Buttons", nullptr, {0.5f, 1}, {0, -220}, {1000, 140});
  // The group places the buttons, so their own {0, 0} positions don't matter. Three of 300 with
  // two gaps of 30 take 960 of the 1000 units.
  auto* h = row->node().addComponent<HorizontalLayoutGroup>();
  h->spacing = 30;
  h->childAlignment = LayoutGroup::Alignment::MiddleCenter;
  const char* labels[3] = {"Play", "Pressed", "Disabled"};
  for (int i = 0; i < 3; ++i) {
    UiImage* img = p.image(labels[i], &row->node(), {0.5f, 0.5f}, {0, 0}, {300, 130}, {0.2f, 0.75f, 0.35f, 1});
    img->sprite = tile;
    img->type = UiImage::Type::Sliced;
    img->sliceMin = img->sliceMax = {8, 8};
    img->pixelsPerUnit = 0.5f;
    auto* b = img->node().addComponent<Button>();
    if (i == 1) b->onPointerDown(UiPointerEvent{});  // held down: the pressed tint
    if (i == 2) b->interactable = false;
    p.text("Label", &img->node(), {0.5f, 0.5f}, {0, 0}, {280, 120}, labels[i], 48);
  }

  // Fills: horizontal, vertical, radial.
  auto wheel = wheelSprite();
  UiImage* radial = p.image("Radial", nullptr, {0.5f, 1}, {-330, -470}, {260, 260}, Rgba::white());
  radial->sprite = wheel;
  radial->type = UiImage::Type::Filled;
  radial->fillMethod = UiImage::FillMethod::Radial360;
  radial->fillOrigin = UiImage::kRadialTop;
  radial->fillAmount = 0.7f;
  // Spans 460 units, of which 0.6 is 276, so the fill ends 46 units right of the image's centre.
  // The samples taken at -150 and +200 fall clearly on either side of that end.
  UiImage* hfill = p.image("Horizontal", nullptr, {0.5f, 1}, {60, -400}, {460, 60}, {0.95f, 0.6f, 0.2f, 1});
  hfill->type = UiImage::Type::Filled;
  hfill->fillMethod = UiImage::FillMethod::Horizontal;
  hfill->fillAmount = 0.6f;
  UiImage* vfill = p.image("Vertical", nullptr, {0.5f, 1}, {380, -470}, {80, 260}, {0.3f, 0.6f, 1, 1});
  vfill->type = UiImage::Type::Filled;
  vfill->fillMethod = UiImage::FillMethod::Vertical;
  vfill->fillAmount = 0.4f;

  // Slider.
  RectTransform* sliderRt = p.rect("Slider", nullptr, {0.5f, 1}, {60, -540}, {460, 36});
  sliderRt->node().addComponent<UiImage>()->color = {0.3f, 0.3f, 0.35f, 1};
  // Has no size of its own; the slider sets its extent through fillRect. It is created before the
  // handle so that the handle is drawn on top.
  RectTransform* fill = p.rect("Fill", &sliderRt->node(), {0, 0}, {0, 0}, {0, 0}, {0, 0});
  fill->node().addComponent<UiImage>()->color = {1, 0.85f, 0.2f, 1};
  UiImage* handle =
      p.image("Handle", &sliderRt->node(), {0, 0.5f}, {0, 0}, {50, 34}, Rgba::white());  // 34 taller than the bar
  auto* slider = sliderRt->node().addComponent<Slider>();
  slider->fillRect = fill;
  slider->handleRect = handle->node().getComponent<RectTransform>();
  // Set after both rects are assigned. At 0.65 the fill is about 299 of 460 units long and ends
  // some 69 right of the centre, so the sample at -150 hits plain yellow, well clear of the
  // handle.
  slider->setValue(0.65f);

  // Scroll view with a list and a scrollbar.
  RectTransform* view = p.rect("Scroll", nullptr, {0.5f, 0.5f}, {-200, -170}, {560, 620});
  view->node().addComponent<UiImage>()->color = {0.18f, 0.2f, 0.26f, 1};
  auto* scroll = view->node().addComponent<ScrollView>();
  scroll->horizontal = false;
  // Pinned by its top edge so that it grows downwards. The height of 100 is only a start: twelve
  // items of 90, eleven gaps of 10 and the top padding make 1200, which overflows the 620 view and
  // gives the scrollbar something to show.
  RectTransform* content = p.rect("Content", &view->node(), {0.5f, 1}, {0, 0}, {560, 100}, {0.5f, 1});
  auto* v = content->node().addComponent<VerticalLayoutGroup>();
  v->spacing = 10;
  v->paddingTop = v->paddingLeft = v->paddingRight = 10;
  // Items are stretched to the content width less padding, 560 - 20 = 540.
  v->childControlWidth = v->childForceExpandWidth = true;
  auto* fit = content->node().addComponent<ContentSizeFitter>();
  fit->verticalFit = ContentSizeFitter::Fit::PreferredSize;
  for (int i = 0; i < 12; ++i) {
    UiImage* item = p.image("Item", &content->node(), {0.5f, 0.5f}, {0, 0}, {540, 90},
                            i % 2 ? Rgba{0.32f, 0.36f, 0.46f, 1} : Rgba{0.4f, 0.44f, 0.56f, 1});
    char label[32];
    // Counts down from 1200 to 793, so the longest label is 13 characters and fits the buffer with
    // room to spare.
    std::snprintf(label, sizeof label, "#%d  Player", 1200 - i * 37);
    p.text("Name", &item->node(), {0.5f, 0.5f}, {0, 0}, {500, 90}, label, 40, TextAnchor::MiddleLeft);
  }
  scroll->content = content;
  // Beside the view, not inside it: the view clips its children.
  RectTransform* track = p.rect("Scrollbar", nullptr, {0.5f, 0.5f}, {102, -170}, {24, 620});
  track->node().addComponent<UiImage>()->color = {0.1f, 0.1f, 0.12f, 1};
  RectTransform* barHandle = p.rect("Handle", &track->node(), {0, 0}, {0, 0}, {0, 0}, {0, 0});
  barHandle->node().addComponent<UiImage>()->color = {0.8f, 0.8f, 0.85f, 1};
  auto* bar = track->node().addComponent<Scrollbar>();
  bar->handleRect = barHandle;
  bar->direction = Scrollbar::Direction::BottomToTop;
  scroll->verticalScrollbar = bar;
  // Switched off and on again after content and verticalScrollbar are assigned, so that anything
  // the view does on being enabled finds both. Keep the pair below those assignments.
  scroll->setEnabled(false);
  scroll->setEnabled(true);

  // Grid of coloured cells.
  RectTransform* grid = p.rect("Grid", nullptr, {0.5f, 0.5f}, {330, -170}, {340, 620});
  auto* g = grid->node().addComponent<GridLayoutGroup>();
  // Three columns fit exactly, 3 * 100 + 2 * 20 = 340, so a slightly wider cell or gap would drop
  // the grid to two. Twelve cells then make four rows, 460 high.
  g->cellSize = {100, 100};
  g->spacing = {20, 20};
  g->childAlignment = LayoutGroup::Alignment::UpperCenter;
  for (int i = 0; i < 12; ++i) {
    // Runs from 0 for the first cell to 1 for the last, blending the colour from reddish to light
    // blue.
    float k = static_cast<float>(i) / 11;
    p.image("Cell", &grid->node(), {0.5f, 0.5f}, {0, 0}, {1, 1},
            {0.9f - 0.6f * k, 0.3f + 0.5f * k, 0.5f + 0.4f * k, 1});
  }

  // Drop-down, opened.
  RectTransform* dd = p.rect("Language", nullptr, {0.5f, 0}, {0, 330}, {600, 100});
  UiImage* ddImage = dd->node().addComponent<UiImage>();
  ddImage->sprite = tile;
  ddImage->type = UiImage::Type::Sliced;
  ddImage->sliceMin = ddImage->sliceMax = {8, 8};
  ddImage->pixelsPerUnit = 0.5f;
  ddImage->color = {0.85f, 0.85f, 0.9f, 1};
  Text* caption = p.text("Caption", &dd->node(), {0.5f, 0.5f}, {0, 0}, {560, 100}, "", 44, TextAnchor::MiddleLeft);
  caption->color = {0.1f, 0.1f, 0.15f, 1};
  auto* dropdown = dd->node().addComponent<Dropdown>();
  // Latin, Cyrillic, Chinese and Japanese names, so the opened list draws glyphs from several
  // scripts.
  dropdown->options = {"English", "Русский", "中文", "日本語"};
  dropdown->captionText = caption;
  // Index 2 is the third option, counting from zero. It comes after options and captionText, as
  // the index needs the list and the caption was created empty.
  dropdown->setValue(2);

  // A world-space label above a (missing) rival, projected through the camera.
  Node* rival = scene.createNode("RivalLabel");
  auto* worldCanvas = rival->addComponent<Canvas>();
  worldCanvas->renderMode = Canvas::RenderMode::WorldSpace;
  // The rect isn't added here, so the test relies on it being on the node once the canvas is
  // added. At a scale of 0.01 the 320 x 90 units become 3.2 x 0.9 in the world.
  rival->getComponent<RectTransform>()->sizeDelta = {320, 90};
  rival->setLocalPosition({0, -4.9f, 10});
  rival->setLocalScale({0.01f, 0.01f, 0.01f});
  p.image("Plate", rival, {0.5f, 0.5f}, {0, 0}, {320, 90}, {0, 0, 0, 0.55f});
  p.image("Flag", rival, {0, 0.5f}, {45, 0}, {70, 50}, {0.85f, 0.15f, 0.2f, 1});
  // Starts where the flag ends: the flag covers 10 to 80 units from the plate's left edge, and the
  // name covers 80 to 310.
  p.text("Name", rival, {0.5f, 0.5f}, {35, 0}, {230, 90}, "Rival", 52);

  scene.step(1.0f / 60);  // lays out (content fitter, groups) and draws
  // Opened only after a first step, when the drop-down has been laid out; the second step then
  // draws the open list, and that is the frame read back.
  dropdown->show();
  scene.step(1.0f / 60);
  Image frame = renderer->readPixels();
  // Must stop the test here, because the sampling below indexes into the pixels.
  ASSERT_FALSE(frame.empty());
  // A variable that is set but empty counts as unset and falls back to the default name.
  const char* out = std::getenv("AA_UI_SCREENSHOT");
  EXPECT_TRUE(frame.savePng(out && *out ? out : "ui_widgets.png"));

  // Takes a position with y up and flips it for the image, whose first row is the top: in a 960
  // high frame y = 0 reads row 959. Fractions are cut off, and alpha is reported as 1 whatever was
  // stored.
  auto at = [&](Vec2 pixel) {
    const uint8_t* px = frame.pixel(static_cast<int>(pixel.x), frame.height - 1 - static_cast<int>(pixel.y));
    return Rgba{px[0] / 255.0f, px[1] / 255.0f, px[2] / 255.0f, 1};
  };
  // Pixels per canvas unit, 0.5 for a 540 wide frame; the offsets below are in canvas units.
  float scale = drawable.x / 1080.0f;
  // Works because world positions on the screen canvas are pixels. It would not give a pixel for
  // the world-space label, which goes through the camera.
  auto centreOf = [&](Node* n) {
    Vec3 c = n->getComponent<RectTransform>()->worldCenter();
    return Vec2{c.x, c.y};
  };
  // The first button's green (off its label), the slider's yellow fill, the horizontal fill's orange.
  Rgba green = at(centreOf(row->node().child(0)) + Vec2{120 * scale, 40 * scale});
  // The tile is white inside its rim, so the button's own tint comes through unchanged, with a
  // little tolerance for rounding and blending.
  EXPECT_NEAR(green.g, 0.75f, 0.08f);
  EXPECT_LT(green.r, 0.3f);
  Rgba yellow = at(centreOf(&sliderRt->node()) - Vec2{150 * scale, 0});
  EXPECT_GT(yellow.r, 0.9f);
  EXPECT_GT(yellow.g, 0.75f);
  Rgba orange = at(centreOf(&hfill->node()) - Vec2{150 * scale, 0});
  EXPECT_GT(orange.r, 0.85f);
  // Past the horizontal fill's end: the background.
  Rgba past = at(centreOf(&hfill->node()) + Vec2{200 * scale, 0});
  EXPECT_LT(past.r, 0.3f);
  EXPECT_GT(renderer->stats().uiDrawCalls, 0);
}

}  // namespace
}  // namespace engine
