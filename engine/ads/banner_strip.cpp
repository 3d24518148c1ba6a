// The banner strip's widgets.
#include "engine/ads/banner_strip.h"

#include "engine/ads/ui_build.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"

namespace engine {

// Builds the banner strip's nodes and later fits them to the banner being shown. create() lays the
// bar along the bottom edge with a tag and a label, and keeps only a handle to the label.
// showFor() then finds the bar by its node name "Strip", so the name must match in both methods.
BannerStrip* BannerStrip::create(Scene& scene) {
  using namespace ads_ui;
  Node* root = scene.createNode("AdsBanner");
  root->addComponent<Canvas>()->sortOrder = kSortOrder;
  auto* strip = root->addComponent<BannerStrip>();
  Node* bar = element(scene, root, "Strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, kHeight});
  image(bar, {0.16f, 0.17f, 0.2f, 1});
  Node* tag = element(scene, bar, "Tag", {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {20, 0}, {80, 60});
  image(tag, {0.95f, 0.75f, 0.1f, 1});
  text(fill(scene, tag, "Text"), "Ad", 36, {0.1f, 0.1f, 0.1f, 1});
  strip->label_ = text(fill(scene, bar, "Label"), "Test banner", 44, Rgba::white());
  return strip;
}

void BannerStrip::showFor(const BannerView& banner) {
  if (Text* t = label_.get()) {
    std::string label = "Test banner advert";
    if (t->text != label) t->text = label;
  }
  // position_ starts as Bottom, the layout create() builds, so a first bottom banner needs no
  // move.
  if (banner.position() == position_) return;
  position_ = banner.position();
  if (Node* bar = node().find("Strip")) {
    auto* rt = bar->getComponent<RectTransform>();
    // With y = 1 the anchors and the pivot all sit on the top edge, so the strip hangs down from
    // it.
    float y = position_ == BannerPosition::Bottom ? 0.0f : 1.0f;
    rt->anchorMin = {0, y};
    rt->anchorMax = {1, y};
    rt->pivot = {0.5f, y};
    rt->setAnchoredPosition({0, 0});
  }
}

const std::string& BannerStrip::label() const {
  // Gives the returned reference something lasting to point at when the label widget is gone.
  static const std::string empty;
  Text* t = label_.get();
  return t ? t->text : empty;
}

}  // namespace engine
