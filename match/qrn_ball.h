// The base of a duel mode's thrown ball. Init launches it: the launch velocity
// or speed, the anchor it moves under, the thrower, the end position and the
// kind of flight (0 physics throw, 1 steered final throw, 2 homing throw).
#pragma once
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {
class Node;
}

class Qrn_Ball : public engine::Component {
 public:
  virtual void Init(engine::Vec3 /*_speed*/, engine::Node* /*_parent*/, engine::Node* /*_obj*/,
                    engine::Vec3 /*_endPos*/, int32_t /*_type*/) {}
};
