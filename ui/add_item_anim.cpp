#include "ui/add_item_anim.h"

#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "engine/tween/tween_system.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas.h"

namespace {
// World units per canvas unit of the nearest canvas at or above `node` (1 without one).
float CanvasScale(engine::Node* node) {
  for (engine::Node* n = node; n; n = n->parent())
    if (auto* canvas = n->getComponent<engine::Canvas>()) return canvas->scaleFactor();
  return 1;
}
}  // namespace

void AddItem_Anim::OnAnimInit(engine::Vec3 startPos, engine::Vec3 endPos, engine::Node* parentTra) {
  // Effects draw from their own stream so that the game's rules replay by seed.
  engine::Random& random = scene().random().stream("effects");
  int32_t dx = random.range(-offset, offset);
  int32_t dy = random.range(-offset, offset);
  // The offset is in the canvas's reference units, so the coins scatter as
  // far on a 1080-wide window as on a 540-wide one.
  const float units = CanvasScale(parentTra);

  engine::Node& icon = node();
  icon.setParent(parentTra, false);
  icon.setPosition(startPos);
  icon.setLocalScale(engine::Vec3::zero());

  if (!engine::TweenSystem::of(scene())) {
    engine::log::error("AddItem_Anim on %s: the scene has no TweenSystem; the icon is removed at once",
                       icon.path().c_str());
    OnObjDestroy();
    return;
  }
  using engine::Ease;
  namespace tween = engine::tween;
  tween::kill(this);  // a second call starts the flight over
  tween::sequence(this)
      .append(tween::moveBy(&icon, {static_cast<float>(dx) * units, static_cast<float>(dy) * units, 0}, 0.2f)
                  .ease(Ease::InOutQuad))
      .appendInterval(0.2f)
      .append(tween::move(&icon, endPos, 0.5f).ease(Ease::InOutQuad))
      .insert(0, tween::scale(&icon, engine::Vec3::one(), 0.2f).ease(Ease::InQuad))
      .onComplete([this] { OnObjDestroy(); });
}

void AddItem_Anim::OnObjDestroy() { scene().destroy(&node()); }
