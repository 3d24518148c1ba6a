#include "engine/render/camera.h"

#include <algorithm>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/scene.h"

namespace engine {
namespace {

// Every enabled camera of every scene, in the order they were enabled. The UI
// asks for the main camera several times a frame; a walk of the scene for it
// cost a fifth of a headless run.
std::vector<Camera*>& enabledCameras() {
  static std::vector<Camera*> cameras;
  return cameras;
}

}  // namespace

Camera::~Camera() { std::erase(enabledCameras(), this); }

void Camera::onEnable() { enabledCameras().push_back(this); }

void Camera::onDisable() { std::erase(enabledCameras(), this); }

Camera* Camera::main(Scene& scene) {
  Camera* best = nullptr;
  for (Camera* cam : enabledCameras())
    if (&cam->scene() == &scene && (!best || cam->depth < best->depth)) best = cam;
  return best;
}

Mat4 Camera::view() const {
  return Mat4::trs(node().position(), node().rotation(), Vec3::one()).inverse();
}

Mat4 Camera::projection(float aspect) const { return Mat4::perspective(fieldOfView, aspect, nearPlane, farPlane); }

Vec3 Camera::worldToScreenPoint(Vec3 world, Vec2 viewport) const { return screenProjection(viewport)(world); }

Camera::ScreenProjection Camera::screenProjection(Vec2 viewport) const {
  float aspect = viewport.y > 0 ? viewport.x / viewport.y : 1;
  Mat4 p = projection(aspect);
  return {view(), p.at(0, 0), p.at(1, 1), viewport};
}

Vec3 Camera::ScreenProjection::operator()(Vec3 world) const {
  Vec3 viewPos = view.transformPoint(world);
  float clipX = scaleX * viewPos.x;
  float clipY = scaleY * viewPos.y;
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
