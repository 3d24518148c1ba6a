// A ball thrown in mode 3 (all of it lives in Qrn_DuelBall).
#pragma once
#include "modes/duel/qrn_duel_ball.h"

class Qrn_Mode_3_Ball final : public Qrn_DuelBall {
 public:
  Qrn_Mode_3_Ball() : Qrn_DuelBall(3) {}
};
