// The base of a duel mode's computer opponent; the same operations as the
// player character.
#pragma once
#include "engine/core/component.h"

class Qrn_Enemy : public engine::Component {
 public:
  virtual void Init() {}
  virtual void OnStartGame() {}
  virtual void OnFail() {}
  virtual void OnSilly() {}
};
