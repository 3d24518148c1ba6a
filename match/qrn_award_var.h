// The base of a reward-multiplier target of the duel modes, on the target's
// root. The final ball reads isCollision and isEnd; the hit zone calls
// OnCollisionObj.
#pragma once
#include <memory>

#include "engine/core/component.h"

namespace engine {
struct Material;
}

class Qrn_AwardVar : public engine::Component {
 public:
  bool isCollision = false;  // hit, and its glass broken
  bool isEnd = false;        // the last target of the row

  virtual void Init(float /*_awardVar*/, float /*_scale*/, std::shared_ptr<engine::Material> /*_material*/,
                    bool /*_isEnd*/) {}
  virtual void OnCollisionObj() {}

  template <class Table>
  static void describeFields(Table& t) {
    t.field("isCollision", &Qrn_AwardVar::isCollision);
    t.field("isEnd", &Qrn_AwardVar::isEnd);
  }
};
