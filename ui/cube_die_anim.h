// Removes its object a fixed time after the object was created (debris,
// short-lived effect pieces).
#pragma once
#include "engine/core/component.h"

class Cube_DieAnim : public engine::Component {
 public:
  // Life time in seconds, counted from creation.
  float dieTime = 0.5f;

  template <class Table>
  static void describeFields(Table& t) {
    t.field("dieTime", &Cube_DieAnim::dieTime);
  }

 protected:
  void onUpdate() override;

 private:
  float time = 0;  // time lived
};
