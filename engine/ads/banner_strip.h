// The banner on screen: a strip across the bottom (or top) of the screen with
// a label, shown while the SDK has a shown and loaded banner.
#pragma once

#include "engine/ads/advert.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {

class Text;

class BannerStrip : public Component {
 public:
  static constexpr int kSortOrder = 29000;
  static constexpr float kHeight = 170;  // canvas units of the 1080 x 1920 reference

  static BannerStrip* create(Scene& scene);
  // Places the strip for the banner and names its unit on the label.
  void showFor(const BannerView& banner);

  const std::string& label() const;
  BannerPosition position() const { return position_; }

 private:
  Handle<Text> label_;
  BannerPosition position_ = BannerPosition::Bottom;
};

}  // namespace engine
