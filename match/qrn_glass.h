// A breakable glass pane (layer "Wall") and, through the copies the shatter
// tool makes, each of its pieces. Every glass object starts a countdown when
// it becomes active and is destroyed after lifeTime; a whole pane in a reward
// target is paused (solid, no countdown) until it shatters. Its pieces are
// passable, fly off the impact, fade and disappear; a piece that comes within
// cameraClearance of the camera goes at once, since a shard against the lens
// washes the whole view with glass.
#pragma once
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"

// Which of the object's volumes switches between solid and passable.
enum class CollisionType : int32_t { BoxCollider = 0, MeshCollider = 1, SphereCollider = 2, CapsuleCollider = 3 };

class Qrn_Glass : public engine::Component {
 public:
  CollisionType collisionType = CollisionType::BoxCollider;
  float lifeTime = 1;  // seconds a running glass object lives
  int32_t pieceCount = 14;
  float pieceSpeed = 6;  // how fast pieces fly off the impact
  float cameraClearance = 2.5f;  // least room between a piece's edge and the camera

  void Init();
  void OnPause();
  void OnShatter(engine::Vec3 _pos);
  void OnCollision_IsTrigger_True() { SetTrigger(true); }
  void OnCollision_IsTrigger_False() { SetTrigger(false); }

  bool IsStart() const { return isStart; }
  void SetStart(bool start) { isStart = start; }
  float CurTime() const { return curTime; }
  bool IsPiece() const { return isPiece; }
  // Room between the camera at `eye` and this piece's edge (negative: inside it).
  float GapTo(engine::Vec3 eye) const;

  template <class Table>
  static void describeFields(Table& t) {
    t.field("collisionType", &Qrn_Glass::collisionType);
    t.field("lifeTime", &Qrn_Glass::lifeTime);
    t.field("pieceCount", &Qrn_Glass::pieceCount);
    t.field("pieceSpeed", &Qrn_Glass::pieceSpeed);
    t.field("cameraClearance", &Qrn_Glass::cameraClearance);
  }

 protected:
  void onEnable() override { Init(); }
  void onUpdate() override;

 private:
  void SetTrigger(bool trigger);
  bool KeepClearOfCamera();

  float curTime = 0;
  bool isStart = false;
  bool isPiece = false;
  engine::Vec3 pieceCentre;  // the piece's middle and reach, in the object's space
  float pieceRadius = 0;
};
