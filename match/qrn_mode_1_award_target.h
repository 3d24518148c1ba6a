// The hit zone of a mode-1 reward target (see Qrn_Duel_AwardTarget).
#pragma once
#include "match/qrn_duel_award_target.h"

class Qrn_Mode_1_AwardTarget final : public Qrn_Duel_AwardTarget {};
