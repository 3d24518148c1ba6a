// The camera rig: following, the sideways range and the glides.
#include "match/qrn_camera_share.h"

#include "engine/tween/tweens.h"

// Switches the camera between two ways of moving, chosen by isCameraMove. While it is set, a tween
// moves the camera; while it is clear, onLateUpdate puts the camera at the target's position minus
// Dir. onUpdate hands over from the first to the second when the camera nears cameraGamePos. Init
// and OnStartGame read the poses SetGameCameraData stores, so new poses take effect at the next
// such call.
Qrn_CameraShare* Qrn_CameraShare::instance = nullptr;

namespace {
constexpr float kGlideSeconds = 0.5f;
constexpr float kGlideArrived = 0.1f;
}  // namespace

void Qrn_CameraShare::onCreate() { instance = this; }

void Qrn_CameraShare::onDestroy() {
  // Another rig may have taken the slot since; only the current holder clears it.
  if (instance == this) instance = nullptr;
}

void Qrn_CameraShare::onStart() { Init(); }

void Qrn_CameraShare::Init() {
  // A glide still running would pull the camera off the start pose.
  engine::tween::kill(&node());
  isCameraMove = false;
  node().setPosition(cameraStartPos);
  if (engine::Node* target = m_Target_Obj.get()) Dir = target->position() - node().position();
  node().setEulerAngles(cameraStartRotate);
}

void Qrn_CameraShare::SetGameCameraData(engine::Vec3 _startPos, engine::Vec3 _startAngle, engine::Vec3 _gamePos) {
  cameraStartPos = _startPos;
  cameraStartRotate = _startAngle;
  cameraGamePos = _gamePos;
}

void Qrn_CameraShare::OnSetTargetObj(engine::Node* _obj, int32_t _type) {
  m_Target_Obj = _obj;
  type = _type;
  if (_type != 1 || !_obj) return;
  engine::Node* viewpoint = _obj->child(1);
  if (!viewpoint) return;
  node().setPosition(viewpoint->position());
  // Measured after the move, so the offset runs from the viewpoint and not from where the camera
  // stood before.
  Dir = _obj->position() - node().position();
  isCameraMove = false;
}

void Qrn_CameraShare::OnSetTargetObj(engine::Node* _obj, engine::Vec3 _pos, engine::Vec3 _angle) {
  m_Target_Obj = _obj;
  node().setPosition(_pos);
  node().setEulerAngles(_angle);
}

void Qrn_CameraShare::OnStartGame() {
  isCameraMove = true;
  engine::tween::move(&node(), cameraGamePos, kGlideSeconds).ease(engine::Ease::InQuad);
}

void Qrn_CameraShare::SetCameraPosAndRot(engine::Vec3 _pos, engine::Vec3 _rot) {
  isCameraMove = true;
  engine::tween::move(&node(), _pos, kGlideSeconds).ease(engine::Ease::InQuad);
  engine::tween::rotate(&node(), _rot, kGlideSeconds).ease(engine::Ease::InQuad);
}

void Qrn_CameraShare::onUpdate() {
  engine::Node* target = m_Target_Obj.get();
  if (!isCameraMove || !target) return;
  if (engine::distance(node().position(), cameraGamePos) < kGlideArrived) {
    // Taken at this moment, so following starts from the offset the glide has reached.
    Dir = target->position() - node().position();
    isCameraMove = false;
  }
}

void Qrn_CameraShare::onLateUpdate() {
  engine::Node* target = m_Target_Obj.get();
  if (isCameraMove || !target) return;
  // With the target at x 5 and Dir.x 2 the camera goes to x 3; a moveScope of (-1, 1) then holds
  // it at 1. Only x is held, y and z follow freely.
  engine::Vec3 p = target->position() - Dir;
  if (p.x < moveScope.x) p.x = moveScope.x;
  if (p.x > moveScope.y) p.x = moveScope.y;
  node().setPosition(p);
}
