// The duel reward target: set-up, the glass pane and breaking.
#include "match/qrn_duel_award_var.h"

#include <charconv>
#include <cmath>

#include "data/game_random.h"
#include "data/ui_config.h"
#include "engine/assets/instantiate.h"
#include "engine/assets/template.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/render/mesh_renderer.h"
#include "engine/text/text_mesh.h"
#include "match/qrn_award_host.h"
#include "match/qrn_award_target.h"
#include "match/qrn_camera_share.h"
#include "match/qrn_game.h"
#include "match/qrn_glass.h"
#include "match/stage_cache.h"

namespace {
// Speed gain for a hit when the family has no host to ask.
constexpr float kDefaultBallAddSpeed = 5;

// A host's answer is final, even a null one; the controller's glass is used only when the family
// has no host at all. On null, Init logs an error and goes on without a pane.
std::shared_ptr<const engine::Template> glassPrefabOf(int32_t family) {
  if (Qrn_AwardHost* host = Qrn_AwardHost::Of(family)) return host->GetGlassPrefab();
  if (Qrn_Game* game = Qrn_Game::instance) {
    engine::log::warn("reward target: no mode %d host; using the controller's glass", family);
    return game->m_Glass_Prefab;
  }
  return nullptr;
}

std::shared_ptr<const engine::Template> effectPrefabOf(int32_t family) {
  if (Qrn_AwardHost* host = Qrn_AwardHost::Of(family)) return host->GetEffectPrefab();
  return Qrn_Game::instance ? Qrn_Game::instance->m_Effect_Prefab : nullptr;
}

float ballAddSpeedOf(int32_t family) {
  if (Qrn_AwardHost* host = Qrn_AwardHost::Of(family)) return host->GetBallAddSpeed();
  return kDefaultBallAddSpeed;
}
}  // namespace

std::string Qrn_Duel_AwardVar::FormatVar(float value) {
  if (!std::isfinite(value)) return "0.0";
  double tenths = std::round(static_cast<double>(value) * 10.0);
  // The largest float has 39 digits before the point; with a sign, the point and one decimal that
  // makes 42 characters, so 48 hold every finite value.
  char buf[48];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, tenths / 10.0, std::chars_format::fixed, 1);
  if (ec != std::errc()) return "0.0";
  return std::string(buf, end);
}

void Qrn_Duel_AwardVar::Init(float _awardVar, float _scale, std::shared_ptr<engine::Material> _material,
                             bool _isEnd) {
  if (!std::isfinite(_awardVar) || _awardVar <= 0) {
    engine::log::warn("reward target %s: multiplier %g is not usable; 1 instead", node().name().c_str(), _awardVar);
    _awardVar = 1;
  }
  awardVar = _awardVar;
  isEnd = _isEnd;

  engine::Node* target = m_Target_Obj.get();
  if (target) {
    target->setLocalScale(engine::Vec3{_scale, _scale, _scale});
    // The spot is drawn anew at each Init, relative to the zone's parent: up to 10 to either side
    // and 0 to 10 upwards.
    float rx = GameRandom::Range(-10.0f, 10.0f);
    float ry = GameRandom::Range(0.0f, 10.0f);
    target->setLocalPosition(engine::Vec3{rx, ry, 0});
  }
  if (engine::Node* frame = m_Cylinder_Obj.get()) {
    if (auto* renderer = frame->getComponent<engine::MeshRenderer>(); renderer && _material)
      renderer->setSharedMaterial(std::move(_material));
  }

  engine::Node* anchor = m_Glass_Tra.get();
  if (anchor) glassPos = anchor->position();
  if (!glassObj && anchor) {
    if (std::shared_ptr<const engine::Template> prefab = glassPrefabOf(Family())) {
      glassObj = engine::instantiate(scene(), prefab.get(), anchor);
      // The pane hangs under the anchor and moves with it, so its own position is set only after
      // the anchor has gone to the origin.
      anchor->setPosition(engine::Vec3::zero());
      if (engine::Node* pane = glassObj.get()) pane->setPosition(glassPos);
    } else {
      engine::log::error("reward target %s: no glass template; the target has no pane", node().name().c_str());
    }
  }
  // A pane starts its countdown as soon as it becomes active. Pausing it here makes it solid and
  // keeps it from expiring before a ball arrives.
  if (engine::Node* pane = glassObj.get())
    if (Qrn_Glass* glass = pane->getComponent<Qrn_Glass>()) glass->OnPause();

  // A hit sets this flag and switches the zone off; both are undone here so that a target set up
  // again can be hit again.
  isCollision = false;
  if (target) target->setActive(true);
  if (engine::TextMesh* label = textMesh.get()) label->setText(FormatVar(awardVar));
  if (target)
    if (Qrn_AwardTarget* zone = target->getComponent<Qrn_AwardTarget>()) zone->Init(&node());
}

void Qrn_Duel_AwardVar::OnCollisionObj() {
  // The hit zone goes with the first hit; a second ball in the same step
  // must not count the target twice.
  if (isCollision) return;
  isCollision = true;

  if (std::shared_ptr<const engine::Template> effect = effectPrefabOf(Family())) {
    engine::Node* mount = Qrn_CameraShare::instance ? Qrn_CameraShare::instance->node().child(0) : nullptr;
    if (mount) {
      // Created inactive and switched on once it is centred on the mount, so the effect does not
      // start at the template's own offset.
      engine::Node* burst = engine::instantiate(scene(), effect.get(), mount, engine::InstantiateOptions::inactive());
      if (burst) {
        burst->setLocalPosition(engine::Vec3::zero());
        burst->setActive(true);
      }
    }
  }
  engine::Node* target = m_Target_Obj.get();
  // The pieces fly away from the middle of the hit zone, not from the ball, which is not passed in
  // here. Without a zone the root's position serves.
  engine::Vec3 hitPos = target ? target->position() : node().position();
  if (target) target->setActive(false);
  if (engine::Node* pane = glassObj.get())
    if (Qrn_Glass* glass = pane->getComponent<Qrn_Glass>()) glass->OnShatter(hitPos);
  if (UI_Config* config = UI_Config::instance; config && config->stageCache)
    config->stageCache->SetAwardAndSpeedVar(awardVar, ballAddSpeedOf(Family()));
  else
    engine::log::warn("reward target %s: no stage cache; the multiplier is not kept", node().name().c_str());
}
