// The runner award target: set-up, its glass pane and breaking.
#include "modes/runner/qrn_mode_2_award_var.h"

#include "data/ui_config.h"
#include "engine/assets/instantiate.h"
#include "engine/assets/template.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/render/mesh_renderer.h"
#include "engine/text/text_mesh.h"
#include "match/qrn_duel_award_var.h"
#include "match/qrn_glass.h"
#include "match/stage_cache.h"
#include "modes/runner/qrn_mode_2.h"
#include "modes/runner/qrn_mode_2_award_target.h"
#include "modes/runner/qrn_mode_2_player_ball.h"

// Sets up one breakable award target and handles the hit that breaks it. Init stores the
// multiplier and threshold, makes the tinted pane if there is none yet, and arms the hit zone with
// this node as its receiver. OnCollisionObj then compares the ball's speed with the threshold and,
// on a break, hides label and zone, shatters the pane, reports the multiplier to the stage cache
// and slows the ball.
std::string Qrn_Mode_2_AwardVar::FormatVar(float value) { return Qrn_Duel_AwardVar::FormatVar(value); }

void Qrn_Mode_2_AwardVar::Init(float _awardVar, engine::Rgba _color, const std::shared_ptr<engine::Material>& _material,
                               float _speed, bool _isEnd) {
  awardVar = _awardVar;
  isEnd = _isEnd;
  speed = _speed;
  engine::Node* anchor = m_Glass_Tra.get();
  if (anchor) glassPos = anchor->position();
  // The pane is made and tinted once; a later Init renews the values, label and hit zone but keeps
  // the existing pane.
  if (!glassObj && anchor) {
    Qrn_Mode_2* mode = Qrn_Mode_2::instance;
    if (mode && mode->m_Glass_Prefab) {
      glassObj = engine::instantiate(scene(), mode->m_Glass_Prefab.get(), anchor);
      // The pane stands where the anchor stood.
      anchor->setPosition(engine::Vec3::zero());
      if (engine::Node* pane = glassObj.get()) {
        // Moving the anchor to the origin carried its child along, so the pane is put back at the
        // world position saved before the move.
        pane->setPosition(glassPos);
        if (auto* renderer = pane->getComponent<engine::MeshRenderer>()) {
          // Each target owns its tinted copy.
          std::shared_ptr<engine::Material> tinted =
              _material ? _material->copy()
                        : (renderer->sharedMaterial() ? renderer->sharedMaterial()->copy()
                                                      : std::make_shared<engine::Material>());
          // Only the copy is coloured; writing to the shared material would recolour every object
          // that uses it.
          tinted->color = _color;
          renderer->setSharedMaterial(std::move(tinted));
        }
      }
    } else {
      engine::log::error("runner award %s: no glass template; the target has no pane", node().name().c_str());
    }
  }
  if (engine::Node* pane = glassObj.get())
    if (auto* glass = pane->getComponent<Qrn_Glass>()) glass->OnPause();

  isCollision = false;
  if (engine::Node* target = m_Target_Obj.get()) target->setActive(true);
  if (engine::Node* text = m_Text_Obj.get()) text->setActive(true);
  if (engine::TextMesh* label = textMesh.get()) label->setText(FormatVar(awardVar));
  if (engine::Node* target = m_Target_Obj.get())
    if (auto* zone = target->getComponent<Qrn_Mode_2_AwardTarget>()) zone->Init(&node());
}

void Qrn_Mode_2_AwardVar::OnCollisionObj(engine::Node* _obj) {
  // The hit zone and the pane can both report the same ball: it breaks once.
  if (isCollision || !_obj) return;
  auto* ball = _obj->getComponent<Qrn_Mode_2_PlayerBall>();
  // A speed equal to the threshold is enough: at threshold 25 a ball of 25 breaks the target and
  // one of 24 does not. The weak ball returns before isCollision is set, so a later, stronger hit
  // still counts.
  if (!ball || ball->speed < speed) return;
  isCollision = true;
  engine::Node* target = m_Target_Obj.get();
  const engine::Vec3 hitPos = target ? target->position() : node().position();
  if (engine::Node* text = m_Text_Obj.get()) text->setActive(false);
  if (target) target->setActive(false);
  if (engine::Node* pane = glassObj.get())
    if (auto* glass = pane->getComponent<Qrn_Glass>()) glass->OnShatter(hitPos);
  if (StageCache* cache = UI_Config::instance ? UI_Config::instance->stageCache.get() : nullptr)
    cache->SetAwardAndSpeedVar(awardVar, Qrn_Mode_2::instance ? Qrn_Mode_2::instance->playerSubSpeed : 0);
  ball->OnSubSpeed();
}
