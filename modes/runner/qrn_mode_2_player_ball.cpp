// The launched ball: rising, the awards it meets, falling back.
#include "modes/runner/qrn_mode_2_player_ball.h"

#include "data/static_data.h"
#include "data/ui_config.h"
#include "engine/core/layers.h"
#include "engine/core/node.h"
#include "engine/core/time.h"
#include "match/qrn_camera_share.h"
#include "match/qrn_game.h"
#include "match/stage_cache.h"
#include "modes/runner/qrn_mode_2.h"
#include "modes/runner/qrn_mode_2_award_var.h"

namespace {
void ReportWin() {
  if (Qrn_Game* game = Qrn_Game::instance) game->OnGame_Win();
}
}  // namespace

// Returns the ball to its waiting state, so it can be set up again. Until OnLaunch sets isLaunch,
// both onUpdate and the trigger handler return at once. Without a mode instance the two speeds
// keep the values already in their fields.
void Qrn_Mode_2_PlayerBall::Init(engine::Vec3 _pos) {
  if (Qrn_Mode_2* mode = Qrn_Mode_2::instance) {
    launchSpeed = mode->launchSpeed;
    speedG = mode->launchSpeedG;
  }
  moveState = 0;
  curSpeed = 0;
  isLaunch = false;
  if (engine::Node* trail = node().child(1)) trail->setActive(false);
  node().setLocalPosition(_pos);
  node().setEulerAngles({0, 0, 0});
}

void Qrn_Mode_2_PlayerBall::OnLaunch(float _speed) {
  speed = _speed;
  if (engine::Node* trail = node().child(1)) trail->setActive(true);
  isLaunch = true;
}

void Qrn_Mode_2_PlayerBall::OnSubSpeed() {
  if (StageCache* cache = UI_Config::instance ? UI_Config::instance->stageCache.get() : nullptr)
    curSpeed -= cache->speedVar;
}

void Qrn_Mode_2_PlayerBall::onUpdate() {
  if (!isLaunch) return;
  const float dt = time().delta;
  // The speed is updated before the move. From rest with speedG 10, a step of 0.1 s gives curSpeed
  // -1 and moves the ball by -0.1.
  if (moveState == 1) {
    curSpeed -= speedG * dt;
    node().translate({0, curSpeed * dt, 0}, true);
    return;
  }
  node().translate({0, launchSpeed * dt, 0}, true);
  Qrn_Game* game = Qrn_Game::instance;
  engine::Node* top = game ? game->endAwardObj.get() : nullptr;
  auto* topVar = top ? top->getComponent<Qrn_Mode_2_AwardVar>() : nullptr;
  // Passing an award raises no win in the trigger handler, so reaching the top is detected by
  // height. The comparison complements the one in onTriggerEnter: at a threshold of 30, power 30
  // passes and wins here, while power 29 is held and wins there.
  if (topVar && node().position().y >= top->position().y && topVar->speed <= speed) {
    if (!Qrn_Game::IsPlaying()) return;
    topVar->OnCollisionObj(&node());
    ReportWin();
  }
  if (!Qrn_Game::IsPlaying()) return;
  // Copies the position alone; the rotation was set once by Qrn_Mode_2_Seesaw::OnLaunch.
  if (Qrn_CameraShare* rig = Qrn_CameraShare::instance)
    if (engine::Node* view = node().child(2)) rig->node().setPosition(view->position());
}

void Qrn_Mode_2_PlayerBall::onTriggerEnter(engine::Node& other) {
  if (!isLaunch) return;
  if (other.layer() == engine::Layers::find(StaticData::Wall)) {
    // The collider that is hit sits two levels below the node that carries the award.
    engine::Node* up = other.parent() ? other.parent()->parent() : nullptr;
    auto* award = up ? up->getComponent<Qrn_Mode_2_AwardVar>() : nullptr;
    if (!award) return;
    award->OnCollisionObj(&node());
    if (award->speed > speed) {
      ReportWin();
      if (!award->isEnd) {
        moveState = 1;
        curSpeed = 0;
      }
    }
    return;
  }
  // Touching the ground ends the flight: with isLaunch cleared, updates and triggers do nothing
  // until the next OnLaunch.
  if (other.layer() == engine::Layers::find(StaticData::Plane)) {
    isLaunch = false;
    moveState = 0;
    curSpeed = 0;
  }
}
