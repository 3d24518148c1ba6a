// The seesaw: set-up, the award column and the launch.
#include "modes/runner/qrn_mode_2_seesaw.h"

#include <algorithm>

#include "data/ui_config.h"
#include "engine/assets/instantiate.h"
#include "engine/assets/template.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/tween/tweens.h"
#include "match/qrn_camera_share.h"
#include "match/qrn_game.h"
#include "match/stage_cache.h"
#include "modes/runner/qrn_mode_2.h"
#include "modes/runner/qrn_mode_2_award_var.h"
#include "modes/runner/qrn_mode_2_player_ball.h"
#include "modes/runner/qrn_mode_2_seesaw_collider.h"

namespace {
constexpr float kTipSeconds = 0.2f;

Qrn_Mode_2_PlayerBall* BallOf(engine::Node* ball) {
  return ball ? ball->getComponent<Qrn_Mode_2_PlayerBall>() : nullptr;
}
}  // namespace

// Resets the trigger, the board and the ball, then rebuilds the awards. A missing part is logged
// or skipped and the rest is still set up.
void Qrn_Mode_2_Seesaw::Init() {
  engine::Node* colliderObj = m_Collider_Obj.get();
  if (auto* collider = colliderObj ? colliderObj->getComponent<Qrn_Mode_2_SeesawCollider>() : nullptr)
    collider->Init();
  else
    engine::log::warn("seesaw: no launch trigger (m_Collider_Obj); the ball cannot be launched");
  if (engine::Node* board = m_Cube_Obj.get()) {
    // A tip still running from an earlier OnLaunch would go on turning the board after the reset,
    // so it is stopped before the start angle is set.
    engine::tween::kill(board);
    board->setLocalEulerAngles(startAngle);
  }
  if (Qrn_Mode_2_PlayerBall* ball = BallOf(m_PlayerBall_Obj.get())) ball->Init(playerBallStartPos);
  else engine::log::warn("seesaw: no ball (m_PlayerBall_Obj with Qrn_Mode_2_PlayerBall)");
  OnInit_AwardVarTra();
}

// Stacks one award per entry above the anchor, weakest index first by list order, and registers
// the last one with the game as the top that the ball's height check looks for.
void Qrn_Mode_2_Seesaw::OnInit_AwardVarTra() {
  Qrn_Mode_2* mode = Qrn_Mode_2::instance;
  engine::Node* column = m_AwardVar_Tra.get();
  if (!mode || !column) {
    engine::log::warn("seesaw: no runner mode or award anchor; the level has no awards");
    return;
  }
  if (!mode->m_Award_Prefab) {
    engine::log::warn("runner mode: no award template; the level has no awards");
    return;
  }
  // A second build must not stack a second column on the first.
  for (const auto& old : column->children()) scene().destroy(old.get());
  Qrn_Game* game = Qrn_Game::instance;
  // The three lists are read in parallel, so the shortest sets the count: lengths 10, 10 and 8
  // give 8 awards, and no index runs past a list.
  const size_t n = std::min({mode->awardVarList.size(), mode->awardSpeedList.size(), mode->awardColorList.size()});
  for (size_t i = 0; i < n; ++i) {
    engine::Node* award = engine::instantiate(scene(), mode->m_Award_Prefab.get(), column);
    const engine::Vec3 p = mode->awardStartPos;
    // Positions are local to the column. With a start y of 5 and an interval of 3, for example,
    // the third award (i = 2) stands at y = 11.
    award->setLocalPosition({p.x, p.y + mode->awardInterval * static_cast<float>(i), p.z});
    const bool isEnd = i + 1 == n;
    if (auto* var = award->getComponent<Qrn_Mode_2_AwardVar>())
      var->Init(mode->awardVarList[i], mode->awardColorList[i], mode->awardMaterial, mode->awardSpeedList[i], isEnd);
    else
      engine::log::error("runner mode: the award template has no Qrn_Mode_2_AwardVar");
    // The ball can pass this award without being held by it, and then needs this handle to find
    // the top and report the win.
    if (isEnd && game) game->endAwardObj = award;
  }
}

// Called by the launch trigger with the runner's launch speed, which goes to the ball as its
// power. Camera and ball are handled separately, so a missing camera rig does not stop the launch.
void Qrn_Mode_2_Seesaw::OnLaunch(float _speed) {
  if (StageCache* cache = UI_Config::instance ? UI_Config::instance->stageCache.get() : nullptr) {
    cache->SetAwardVar(1);
    // The ball's OnSubSpeed subtracts this value, so it takes nothing off until the value is
    // changed again.
    cache->SetSpeedVar(0);
  }
  if (engine::Node* board = m_Cube_Obj.get()) engine::tween::rotateLocal(board, endAngle, kTipSeconds);
  engine::Node* ballObj = m_PlayerBall_Obj.get();
  if (Qrn_CameraShare* rig = Qrn_CameraShare::instance) {
    // The rig is detached from its former target because the ball's own update moves it from now
    // on. Position and rotation are both set here, since that update carries on with the position
    // alone.
    rig->m_Target_Obj = nullptr;
    rig->type = 0;
    if (engine::Node* view = ballObj ? ballObj->child(2) : nullptr)
      rig->node().setPositionAndRotation(view->position(), view->rotation());
  }
  if (Qrn_Mode_2_PlayerBall* ball = BallOf(ballObj)) ball->OnLaunch(_speed);
}
