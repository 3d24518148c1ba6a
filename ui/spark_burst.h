// Flings its children outward from its centre and shrinks them to nothing
// over its life: a burst of sparks for a hit, a break or a finish. Each
// child flies along the direction it starts at, so the template's layout of
// sparks is the shape of the burst.
#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

class SparkBurst : public engine::Component {
 public:
  // Seconds the sparks fly; pair it with a TimeDeleteAnim of the same life.
  float life = 0.6f;
  // How far the sparks end up, as a multiple of their starting distance.
  float spread = 4.0f;
  // Degrees per second each spark turns about its own forward axis.
  float spin = 360.0f;

  template <class Table>
  static void describeFields(Table& t) {
    t.field("life", &SparkBurst::life);
    t.field("spread", &SparkBurst::spread);
    t.field("spin", &SparkBurst::spin);
  }

 protected:
  void onEnable() override;
  void onUpdate() override;

 private:
  void pose();  // places the sparks for the burst's age

  struct Spark {
    engine::Vec3 position;
    engine::Vec3 scale;
    engine::Vec3 angles;
  };
  std::vector<Spark> sparks_;  // each child's pose when the burst began
  float age_ = 0;
};
