// The hit zone of a mode-3 reward target (see Qrn_Duel_AwardTarget).
#pragma once
#include "match/qrn_duel_award_target.h"

class Qrn_Mode_3_AwardTarget final : public Qrn_Duel_AwardTarget {};
