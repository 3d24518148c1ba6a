// The base of the mode components: the match controller builds and drives a
// mode only through these operations. OnDestroyMode must remove the mode's
// pieces and the mode's own scene object.
#pragma once
#include "engine/core/component.h"

class Qrn_Mode : public engine::Component {
 public:
  virtual void Init() {}
  virtual void OnGame_Start() {}
  virtual void OnGame_Win() {}
  virtual void OnGame_Fail() {}
  virtual void OnDestroyMode() {}
};
