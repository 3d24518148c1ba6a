// The player's character of the duel modes (Qrn_Mode_1_Player and its twin
// Qrn_Mode_3_Player): runs along its track, stops before a closed gate, aims
// by dragging (a dotted arc with a marker where it meets a wall or the
// ground) and throws on release; on reaching its finish it pauses and makes
// the final steered throw down the reward row.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/node.h"
#include "match/qrn_player.h"

namespace engine {
class Animator;
class Template;
}  // namespace engine
class Qrn_DuelBall;

class Qrn_DuelPlayer : public Qrn_Player {
 public:
  explicit Qrn_DuelPlayer(int32_t family) : family(family) {}

  engine::Handle<engine::Node> m_PersonModel_Obj;  // carries Qrn_PlayerHand
  engine::Handle<engine::Node> m_LaunchPos_Tra;    // where a new ball sits in the hand
  engine::Handle<engine::Node> m_AimAtLine_Tra;    // child 0 holds the dots, child 1 is the marker
  engine::Handle<engine::Node> m_Effect_Obj;
  engine::Handle<engine::Animator> animator;
  engine::Handle<engine::Node> m_Hat_Tra;
  int32_t hatID = 0;
  int32_t ballID = 0;
  std::shared_ptr<const engine::Template> m_Ball_Prefab;
  float G = 9.8f;  // gravity of the drawn arc
  float launchSpeed = 20;
  float launchSpeed_2 = 50;  // the final throw
  float G_2 = 0.5f;
  float moveSpeed = 2;
  engine::Vec3 startPos{0, 0.45f, 1};  // neutral aim vector
  float posSpeed = 0.6f;               // aim-vector units per 100 pixels of drag
  float aimatInterval = 0.05f;
  int32_t aimatSum = 30;
  float createInterval = 0.5f;
  std::vector<engine::Vec3> posList;  // arc points, relative to the aim anchor
  engine::Handle<engine::Node> m_UI_Obj;

  void Init() override;
  void OnStartGame() override;
  void OnFail() override;
  void OnSilly() override;

  void OnUpdate_Move();
  void OnUpdate_IsCreateBall();
  void OnUpdate_IsCanMove();
  void OnUpdate_Press();
  void OnUpdate_AimAtLine();

  void OnInit_Ball();
  void OnLaunchBall();
  void OnLaunchBall_2();
  void OnDrawLine(engine::Vec3 _speed);
  void OnLine_Clean();
  void OnMove_GameWinPos();

  // The arc of a throw at `speed`: `sum` points `interval` seconds apart,
  // relative to where the ball leaves.
  static void ArcPoints(engine::Vec3 speed, float gravity, float interval, int32_t sum,
                        std::vector<engine::Vec3>& out);

  // The drag, in pixels, from the neutral aim to a throw that lands on
  // `target` (world), for a ball leaving the hand (moved by `lead`, where
  // the hand will be at the release) under `gravity`; false when the target
  // is out of reach at launchSpeed (the drag then aims as far as it goes).
  bool DragToward(engine::Vec3 target, float gravity, engine::Vec2& drag, engine::Vec3 lead = {}) const;

  // Why a touch now throws nothing, as the number of its language text
  // "txt_play_cannot_<n>"; kCanThrow when a drag would aim (or steer the final ball).
  static constexpr int32_t kCanThrow = -1;
  static constexpr int32_t kBallComing = 0;  // the last throw's ball is not yet replaced
  static constexpr int32_t kNoBall = 1;      // no ball template to make one from
  static constexpr int32_t kNotReady = 2;    // the start, before aiming is allowed
  static constexpr int32_t kAtFinish = 3;    // on the way to the finish, before the final throw
  int32_t CannotThrowReason() const;
  // The final ball flies through the reward row and a drag steers it.
  bool SteersFinalBall() const;
  // Presses so far, and the reason the last one could not throw (judged
  // before this frame's aim, so a tap that throws is not taken for one that
  // found the hand empty after it).
  int32_t PressCount() const { return pressCount; }
  int32_t PressReason() const { return pressReason; }
  // One of this player's throws has touched an answer option.
  void OnBall_HitOption() { ++hitThrows; }
  int32_t HitThrows() const { return hitThrows; }

  int32_t Family() const { return family; }
  engine::Vec3 CurLaunchSpeed() const { return curLaunchSpeed; }
  engine::Vec3 CubePos() const { return cubePos; }
  engine::Node* BallObj() const { return ballObj.get(); }
  bool HasBall() const { return ballObj.get() != nullptr; }
  bool IsMove() const { return isMove; }
  bool IsLaunch() const { return isLaunch; }
  bool IsWin() const { return isWin; }
  engine::Vec3 EndPos() const { return endPos; }
  engine::Node* HatObj() const { return hatObj.get(); }

  template <class Table>
  static void describeFields(Table& t) {
    t.field("m_PersonModel_Obj", &Qrn_DuelPlayer::m_PersonModel_Obj);
    t.field("m_LaunchPos_Tra", &Qrn_DuelPlayer::m_LaunchPos_Tra);
    t.field("m_AimAtLine_Tra", &Qrn_DuelPlayer::m_AimAtLine_Tra);
    t.field("m_Effect_Obj", &Qrn_DuelPlayer::m_Effect_Obj);
    t.field("animator", &Qrn_DuelPlayer::animator);
    t.field("m_Hat_Tra", &Qrn_DuelPlayer::m_Hat_Tra);
    t.field("hatID", &Qrn_DuelPlayer::hatID);
    t.field("ballID", &Qrn_DuelPlayer::ballID);
    t.field("m_Ball_Prefab", &Qrn_DuelPlayer::m_Ball_Prefab);
    t.field("G", &Qrn_DuelPlayer::G);
    t.field("launchSpeed", &Qrn_DuelPlayer::launchSpeed);
    t.field("launchSpeed_2", &Qrn_DuelPlayer::launchSpeed_2);
    t.field("G_2", &Qrn_DuelPlayer::G_2);
    t.field("moveSpeed", &Qrn_DuelPlayer::moveSpeed);
    t.field("startPos", &Qrn_DuelPlayer::startPos);
    t.field("posSpeed", &Qrn_DuelPlayer::posSpeed);
    t.field("aimatInterval", &Qrn_DuelPlayer::aimatInterval);
    t.field("aimatSum", &Qrn_DuelPlayer::aimatSum);
    t.field("createInterval", &Qrn_DuelPlayer::createInterval);
    t.field("m_UI_Obj", &Qrn_DuelPlayer::m_UI_Obj);
  }

 protected:
  void onUpdate() override;
  void onTriggerEnter(engine::Node& other) override;

  engine::Sequence IOnStartGame();
  engine::Sequence IOnMove_GameWinPos();

 private:
  void SetAnimState(int32_t state);
  void SetHandsIk(bool active);
  void PlayThrowSound();
  Qrn_DuelBall* BallOf(engine::Node* ball) const;

  int32_t family;
  engine::Handle<engine::Node> hatObj;
  engine::Handle<engine::Node> ballObj;
  engine::Vec3 curLaunchSpeed;
  engine::Vec3 cubePos;
  engine::Vec2 playerInput;
  engine::Vec3 mouseStartPos, mouseEndPos;
  float curTime = 0;
  bool isMove = false;
  bool isLaunch = false;
  bool isWin = false;
  bool isArrived = false;  // the finish sequence has started
  int32_t hitThrows = 0;
  int32_t pressCount = 0;
  int32_t pressReason = kCanThrow;
  engine::Vec3 endPos;
};

// The live player component of a family (1 or 3), or nullptr.
Qrn_DuelPlayer* DuelPlayerOf(int32_t family);
