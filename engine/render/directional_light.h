// The sun: a directional light shining along its object's forward (+z), with
// the ambient light of the scene and the settings of its shadow map. Without
// one the renderer uses a light from above and in front, at 50 degrees.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class DirectionalLight : public Component {
 public:
  Rgba color{1, 0.97f, 0.92f, 1};
  float intensity = 1;
  Rgba ambient{0.45f, 0.47f, 0.52f, 1};
  bool shadows = true;
  float shadowStrength = 0.6f;  // 0: no darkening, 1: only ambient in shadow
  // Shadows are drawn within this many units in front of the camera.
  float shadowDistance = 40;

  template <class Table>
  static void describeFields(Table& t) {
    t.field("color", &DirectionalLight::color);
    t.field("intensity", &DirectionalLight::intensity);
    t.field("ambient", &DirectionalLight::ambient);
    t.field("shadows", &DirectionalLight::shadows);
    t.field("shadowStrength", &DirectionalLight::shadowStrength);
    t.field("shadowDistance", &DirectionalLight::shadowDistance);
  }
};

}  // namespace engine
