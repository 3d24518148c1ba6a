// The reward target of duel mode 1 (see Qrn_Duel_AwardVar).
#pragma once
#include "match/qrn_duel_award_var.h"

class Qrn_Mode_1_AwardVar final : public Qrn_Duel_AwardVar {
 public:
  int32_t Family() const override { return 1; }
};
