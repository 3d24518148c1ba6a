// The full-screen advert panel: a dark overlay above every other canvas that
// blocks the game's UI beneath, the label "Advertisement", the kind of
// advert, a countdown, and a close button that appears once the advert may
// close. It only mirrors the SDK's AdSession, which counts real time, so it
// runs on while the game's time scale is 0.
#pragma once

#include "engine/ads/mobile_ads.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {

class Button;
class Text;

class AdvertPanel : public Component {
 public:
  static constexpr int kSortOrder = 30000;

  // A panel root (with its canvas) for the session's advert, its close
  // button wired to `sdk`.
  static AdvertPanel* create(Scene& scene, MobileAds& sdk, const AdSession& session);
  // Shows the session's countdown and the close button when it may close.
  void refresh(const AdSession& session);

  Button* closeButton() const { return close_.get(); }
  const std::string& countdownText() const;
  bool closeVisible() const;

 private:
  Handle<Button> close_;
  Handle<Text> countdown_;
  Handle<Text> hint_;
};

}  // namespace engine
