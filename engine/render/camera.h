// A perspective camera on a scene object: it looks along the object's forward
// (+z). Screen points are window pixels with the origin at the bottom left.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

struct Ray {
  Vec3 origin;
  Vec3 direction;  // unit length
};

class Camera : public Component {
 public:
  float fieldOfView = 60;  // vertical, degrees
  float nearPlane = 0.1f;
  float farPlane = 500;
  Rgba clearColor{0.53f, 0.78f, 0.96f, 1};
  int depth = 0;  // cameras draw in increasing depth

  ~Camera() override;

  // The camera the renderer draws with: the enabled one of lowest depth (of
  // equal depths, the one enabled first).
  static Camera* main(Scene& scene);

  Mat4 view() const;
  Mat4 projection(float aspect) const;
  // x, y in pixels of a viewport of `viewport` size, z the distance along the view.
  Vec3 worldToScreenPoint(Vec3 world, Vec2 viewport) const;
  // worldToScreenPoint with the camera's matrices taken once, for many points
  // in a frame (the camera must not move meanwhile).
  struct ScreenProjection {
    Mat4 view;
    float scaleX = 1, scaleY = 1;
    Vec2 viewport;
    Vec3 operator()(Vec3 world) const;
  };
  ScreenProjection screenProjection(Vec2 viewport) const;
  Ray screenPointToRay(Vec2 pixel, Vec2 viewport) const;

  template <class Table>
  static void describeFields(Table& t) {
    t.field("fieldOfView", &Camera::fieldOfView);
    t.field("nearPlane", &Camera::nearPlane);
    t.field("farPlane", &Camera::farPlane);
    t.field("clearColor", &Camera::clearColor);
    t.field("depth", &Camera::depth);
  }

 protected:
  void onEnable() override;
  void onDisable() override;
};

}  // namespace engine
