// Spins its object about the world vertical axis at 100 degrees per second,
// keeping the tilt it had before its first frame (showcase items, pickups).
#pragma once
#include "engine/core/component.h"
#include "engine/core/math.h"

class Rotate : public engine::Component {
 public:
  template <class Table>
  static void describeFields(Table&) {}

 protected:
  void onStart() override;
  void onUpdate() override;

 private:
  engine::Vec3 angle;  // the world Euler angles being applied
};
