// The base of a duel mode's player character. OnSilly is the winner's
// celebration, OnFail the loser's reaction.
#pragma once
#include "engine/core/component.h"

class Qrn_Player : public engine::Component {
 public:
  virtual void Init() {}
  virtual void OnStartGame() {}
  virtual void OnFail() {}
  virtual void OnSilly() {}
};
