// The camera rig on the game camera: follows a target at the offset measured
// when the target was set, with its sideways position held to moveScope, and
// glides to a pose with a short tween. Its first two children are mounts for
// effects shown in front of the camera.
#pragma once
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/node.h"

class Qrn_CameraShare : public engine::Component {
 public:
  static Qrn_CameraShare* instance;

  engine::Handle<engine::Node> m_Target_Obj;  // none: the camera stays put
  engine::Vec3 cameraStartPos;
  engine::Vec3 cameraStartRotate;
  engine::Vec3 cameraGamePos;
  bool isCameraMove = false;  // a glide runs; following waits for it
  engine::Vec2 moveScope;     // (min, max) of the camera's world x while following
  int32_t type = 0;           // 0 plain, 1 from the target's viewpoint child

  void Init();
  void SetGameCameraData(engine::Vec3 _startPos, engine::Vec3 _startAngle, engine::Vec3 _gamePos);
  void OnSetTargetObj(engine::Node* _obj, int32_t _type);
  void OnSetTargetObj(engine::Node* _obj, engine::Vec3 _pos, engine::Vec3 _angle);
  void OnStartGame();
  void SetCameraPosAndRot(engine::Vec3 _pos, engine::Vec3 _rot);
  void SetMoveScope(engine::Vec2 _scope) { moveScope = _scope; }

  engine::Vec3 GetDir() const { return Dir; }

  template <class Table>
  static void describeFields(Table& t) {
    t.field("m_Target_Obj", &Qrn_CameraShare::m_Target_Obj);
    t.field("cameraStartPos", &Qrn_CameraShare::cameraStartPos);
    t.field("cameraStartRotate", &Qrn_CameraShare::cameraStartRotate);
    t.field("cameraGamePos", &Qrn_CameraShare::cameraGamePos);
    t.field("isCameraMove", &Qrn_CameraShare::isCameraMove);
    t.field("moveScope", &Qrn_CameraShare::moveScope);
    t.field("type", &Qrn_CameraShare::type);
  }

 protected:
  void onCreate() override;
  void onStart() override;
  void onUpdate() override;
  void onLateUpdate() override;
  void onDestroy() override;

 private:
  engine::Vec3 Dir;  // target position − camera position, kept while following
};
