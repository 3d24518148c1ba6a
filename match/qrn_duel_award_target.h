// The hit zone of a duel reward target: a trigger volume that breaks its
// target when a ball (layer "Ball") enters it. Contacts do nothing.
#pragma once
#include "match/qrn_award_target.h"

class Qrn_Duel_AwardTarget : public Qrn_AwardTarget {
 public:
  template <class Table>
  static void describeFields(Table& t) {
    Qrn_AwardTarget::describeFields(t);
  }

 protected:
  void onTriggerEnter(engine::Node& other) override;
};
