// The reward display the screens use through the match controller: the
// amount of a reward written into a text, and the coin flight that pays it.
// 5 to 9 coin icons fly from where the reward was won to the top bar's gold
// icon, and the gold is credited 0.7 s of game time after the call, while the
// last coins are still in the air, with the coin sound. The flight is a timed sequence of the
// match controller: if the controller goes, the gold is not credited.
#pragma once
#include "data/award_data.h"
#include "engine/core/math.h"

namespace engine {
class Node;
}

namespace RewardDisplay {

constexpr float kCreditDelay = 0.7f;
inline constexpr const char* kCoinSound = "Audio/coin";

// Serves MatchHooks' showAward and addAwardAnim (Qrn_Game.OnShowAward, OnAddAwardAnim).
void Connect();

// The text widget on `awardTextObj` gets the amount with unit letters; the picture is left alone.
void ShowAward(engine::Node* awardImgObj, engine::Node* awardTextObj, const AwardData& data);
// Starts the coin flight from `startPos` (a world position) and returns at once.
void AddAwardAnim(const AwardData& data, engine::Vec3 startPos);
// Only the coins, for a payout that credits its gold itself (with other
// progress in one store transaction).
void FlyCoins(engine::Vec3 startPos);

}  // namespace RewardDisplay
