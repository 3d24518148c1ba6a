// The advert panel's widgets and their refresh from the session.
#include "engine/ads/advert_panel.h"

#include <cmath>

#include "engine/ads/ui_build.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"

namespace engine {

// Builds the widgets once and keeps handles to the three that change: countdown, hint and close
// button. The labels that depend only on the format are set here and are not touched by refresh.
AdvertPanel* AdvertPanel::create(Scene& scene, MobileAds& sdk, const AdSession& session) {
  using namespace ads_ui;
  Node* root = scene.createNode("AdvertPanel");
  root->addComponent<Canvas>()->sortOrder = kSortOrder;
  auto* panel = root->addComponent<AdvertPanel>();

  // Opaque enough to read as a different app, and a raycast target so that
  // taps never reach the game's buttons beneath.
  image(fill(scene, root, "Backdrop"), {0.05f, 0.05f, 0.08f, 0.97f});
  text(element(scene, root, "Label", {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -180}, {1000, 120}), "Advertisement", 72,
       Rgba::white());
  bool rewarded = session.format == AdFormat::Rewarded;
  text(element(scene, root, "Kind", {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -300}, {1000, 80}),
       rewarded ? "Rewarded video" : "Interstitial", 44, {0.7f, 0.7f, 0.75f, 1});
  panel->countdown_ = text(element(scene, root, "Countdown", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                               {600, 320}),
                           "", 200, Rgba::white());
  panel->hint_ = text(element(scene, root, "Hint", {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 240}, {1000, 100}), "", 44,
                      {0.8f, 0.8f, 0.85f, 1});

  Node* close = element(scene, root, "Close", {1, 1}, {1, 1}, {1, 1}, {-40, -40}, {150, 150});
  image(close, {0.95f, 0.95f, 0.95f, 1});
  auto* button = close->addComponent<Button>();
  MobileAds* ads = &sdk;
  // The button only tells the SDK. The panel itself is removed by AdsSystem once the SDK no longer
  // has a session. The lambda holds the SDK's address, so the SDK must outlive any press.
  button->onClick.addListener(panel, [ads] { ads->pressClose(); });
  text(fill(scene, close, "X"), "X", 90, {0.1f, 0.1f, 0.1f, 1});
  panel->close_ = button;

  // Fills in the empty texts and sets the close button's visibility before the panel is handed
  // back, so it does not start with a button that may not be pressed yet.
  panel->refresh(session);
  return panel;
}

void AdvertPanel::refresh(const AdSession& session) {
  bool rewarded = session.format == AdFormat::Rewarded;
  float remaining = session.remaining();
  // Rounding up keeps a number visible until the time is really over: 4.2 seconds left shows 5,
  // 0.3 shows 1, and 0 shows nothing.
  if (Text* t = countdown_.get()) t->text = remaining > 0 ? std::to_string(static_cast<int>(std::ceil(remaining))) : "";
  if (Text* t = hint_.get()) {
    if (rewarded)
      t->text = session.rewardEarned ? "Reward earned" : "Watch to the end for your reward";
    else
      t->text = session.closable() ? "" : "You can close this in a moment";
  }
  if (Button* b = close_.get())
    if (b->node().activeSelf() != session.closable()) b->node().setActive(session.closable());
}

const std::string& AdvertPanel::countdownText() const {
  // The function returns a reference, so the fallback for a missing text widget must outlive the
  // call; a local string would dangle.
  static const std::string empty;
  Text* t = countdown_.get();
  return t ? t->text : empty;
}

bool AdvertPanel::closeVisible() const {
  Button* b = close_.get();
  // Checks the whole parent chain, so the button also counts as hidden when the panel's root is
  // inactive.
  return b && b->node().activeInHierarchy();
}

}  // namespace engine
