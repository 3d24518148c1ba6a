// The computer opponent of the duel modes (Qrn_Mode_1_Enemy and its twin
// Qrn_Mode_3_Enemy): runs its own track, stops before each closed gate and
// throws homing balls at the options on a fixed rhythm. Each throw aims at a
// right option or at any option by odds that start at startCorrectOdds and
// rise by launchBallAddOdds with every throw of the level. Entering its
// finish first loses the match for the player. Wears a random name, flag,
// hat and ball.
#pragma once
#include <cstdint>
#include <memory>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/node.h"
#include "match/qrn_enemy.h"

namespace engine {
class Animator;
class Template;
class Text;
class UiImage;
}  // namespace engine

class Qrn_DuelEnemy : public Qrn_Enemy {
 public:
  explicit Qrn_DuelEnemy(int32_t family) : family(family) {}

  engine::Handle<engine::Node> m_PersonModel_Obj;
  engine::Handle<engine::Node> m_Hat_Tra;
  engine::Handle<engine::Node> m_LaunchPos_Tra;
  engine::Handle<engine::Animator> animator;
  int32_t ballID = 0;
  std::shared_ptr<const engine::Template> m_Ball_Prefab;
  float G = 9.8f;
  float launchSpeed = 20;  // homing speed
  float moveSpeed = 2;
  float createInterval = 0.5f;
  float launchInterval = 1.5f;  // a ball is held this long before it may go
  float launchDis = 15;         // reach of the open-question probe
  float startCorrectOdds = 0;   // percent, first throw
  float launchBallAddOdds = 50;
  engine::Handle<engine::Node> m_UI_Obj;
  engine::Handle<engine::UiImage> m_Country_Img;
  engine::Handle<engine::Text> m_Name_Text;

  void Init() override;
  void OnStartGame() override;
  void OnFail() override;
  void OnSilly() override;

  void OnUpdate_Move();
  void OnUpdate_IsCreateBall();
  void OnUpdate_IsCanMove();
  void OnUpdate_IsRandomLaunch();
  void OnUpdate_IsCanLaunch();

  void OnInit_Ball();
  void OnRandomLaunchBall();
  void OnLaunchBall();
  void OnMove_GameWinPos();

  // Whether a throw with these odds (percent) and a draw in [0, 100) aims at
  // a right option.
  static bool AimsRight(float odds, int32_t draw) { return !(odds < static_cast<float>(draw)); }

  int32_t Family() const { return family; }
  float CurCorrectOdds() const { return curCorrectOdds; }
  engine::Node* CurProblem() const { return curProblem.get(); }
  engine::Node* BallObj() const { return ballObj.get(); }
  engine::Node* HatObj() const { return hatObj.get(); }
  bool IsMove() const { return isMove; }
  bool IsLaunch() const { return isLaunch; }
  bool IsWin() const { return isWin; }
  // Throws so far this level, and how many aimed at a right option.
  int32_t ThrowCount() const { return throwCount; }
  int32_t RightAimCount() const { return rightAimCount; }

  template <class Table>
  static void describeFields(Table& t) {
    t.field("m_PersonModel_Obj", &Qrn_DuelEnemy::m_PersonModel_Obj);
    t.field("m_Hat_Tra", &Qrn_DuelEnemy::m_Hat_Tra);
    t.field("m_LaunchPos_Tra", &Qrn_DuelEnemy::m_LaunchPos_Tra);
    t.field("animator", &Qrn_DuelEnemy::animator);
    t.field("ballID", &Qrn_DuelEnemy::ballID);
    t.field("m_Ball_Prefab", &Qrn_DuelEnemy::m_Ball_Prefab);
    t.field("G", &Qrn_DuelEnemy::G);
    t.field("launchSpeed", &Qrn_DuelEnemy::launchSpeed);
    t.field("moveSpeed", &Qrn_DuelEnemy::moveSpeed);
    t.field("createInterval", &Qrn_DuelEnemy::createInterval);
    t.field("launchInterval", &Qrn_DuelEnemy::launchInterval);
    t.field("launchDis", &Qrn_DuelEnemy::launchDis);
    t.field("startCorrectOdds", &Qrn_DuelEnemy::startCorrectOdds);
    t.field("launchBallAddOdds", &Qrn_DuelEnemy::launchBallAddOdds);
    t.field("m_UI_Obj", &Qrn_DuelEnemy::m_UI_Obj);
    t.field("m_Country_Img", &Qrn_DuelEnemy::m_Country_Img);
    t.field("m_Name_Text", &Qrn_DuelEnemy::m_Name_Text);
  }

 protected:
  void onEnable() override;
  void onUpdate() override;
  void onTriggerEnter(engine::Node& other) override;

 private:
  void SetAnimState(int32_t state);
  void SetHandsIk(bool active);
  void DestroyBallInHand();

  int32_t family;
  engine::Handle<engine::Node> hatObj;
  engine::Handle<engine::Node> ballObj;
  engine::Vec3 curLaunchSpeed;
  float curTime = 0;
  float time = 0;
  float curCorrectOdds = 0;
  engine::Handle<engine::Node> curProblem;
  bool isMove = false;
  bool isLaunch = false;
  bool isWin = false;
  bool isArrived = false;
  engine::Vec3 endPos;
  int32_t throwCount = 0;
  int32_t rightAimCount = 0;
};
