#include "engine/render/camera.h"

#include "engine/core/node.h"
#include "engine/core/scene.h"

namespace engine {

Camera* Camera::main(Scene& scene) {
  Camera* best = nullptr;
  auto visit = [&](auto& self, Node& n) -> void {
    if (!n.activeInHierarchy()) return;
    for (const auto& c : n.components())
      if (auto* cam = dynamic_cast<Camera*>(c.get()); cam && cam->isActiveAndEnabled())
        if (!best || cam->depth < best->depth) best = cam;
    for (const auto& child : n.children()) self(self, *child);
  };
  for (const auto& root : scene.roots()) visit(visit, *root);
  return best;
}

Mat4 Camera::view() const {
  return Mat4::trs(node().position(), node().rotation(), Vec3::one()).inverse();
}

Mat4 Camera::projection(float aspect) const { return Mat4::perspective(fieldOfView, aspect, nearPlane, farPlane); }

Vec3 Camera::worldToScreenPoint(Vec3 world, Vec2 viewport) const {
  float aspect = viewport.y > 0 ? viewport.x / viewport.y : 1;
  Vec3 viewPos = view().transformPoint(world);
  Mat4 p = projection(aspect);
  float clipX = p.at(0, 0) * viewPos.x;
  float clipY = p.at(1, 1) * viewPos.y;
  float w = viewPos.z;
  if (std::fabs(w) < 1e-6f) w = 1e-6f;
  return {(clipX / w * 0.5f + 0.5f) * viewport.x, (clipY / w * 0.5f + 0.5f) * viewport.y, viewPos.z};
}

Ray Camera::screenPointToRay(Vec2 pixel, Vec2 viewport) const {
  float aspect = viewport.y > 0 ? viewport.x / viewport.y : 1;
  float t = std::tan(fieldOfView * kDegToRad * 0.5f);
  float ndcX = pixel.x / viewport.x * 2 - 1;
  float ndcY = pixel.y / viewport.y * 2 - 1;
  Vec3 dirView{ndcX * t * aspect, ndcY * t, 1};
  return {node().position(), (node().rotation() * dirView).normalized()};
}

}  // namespace engine
