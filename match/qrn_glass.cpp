// Glass panes and their pieces: the countdown, the solid/passable switch and shattering.
#include "match/qrn_glass.h"

#include <algorithm>

#include "data/ui_config.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/shatter/mesh_shatter.h"
#include "engine/tween/tweens.h"

// Runs one countdown for whole panes and pieces alike: Init and OnShatter start it from zero and
// make the volume passable, OnPause stops it and makes the volume solid, and onUpdate destroys the
// object once curTime reaches lifeTime. OnShatter marks the copies as pieces through the prepare
// hook and stores their centre and radius, which onUpdate needs to measure their room to the
// camera. Because activation calls Init, a pane that is to stand must be paused after it becomes
// active.
void Qrn_Glass::Init() {
  curTime = 0;
  OnCollision_IsTrigger_True();
  isStart = true;
}

void Qrn_Glass::OnPause() {
  isStart = false;
  OnCollision_IsTrigger_False();
}

void Qrn_Glass::onUpdate() {
  if (!isStart) return;
  // A piece removed for the camera is already marked for destruction, so its countdown stops here.
  if (isPiece && KeepClearOfCamera()) return;
  curTime += time().delta;
  if (curTime >= lifeTime) {
    isStart = false;
    scene().destroy(&node());
  }
}

// Treats the piece as a sphere scaled by its largest axis, so uneven scaling makes the gap too
// small rather than too large. Radius 0.5 at scale (1, 2, 1) reaches 1; with the centre 3 from the
// eye the gap is 2, below the default clearance of 2.5, and the piece goes.
float Qrn_Glass::GapTo(engine::Vec3 eye) const {
  engine::Vec3 scale = node().lossyScale();
  float reach = pieceRadius * std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
  return engine::distance(eye, node().transformPoint(pieceCentre)) - reach;
}

bool Qrn_Glass::KeepClearOfCamera() {
  engine::Camera* camera = engine::Camera::main(scene());
  if (!camera || GapTo(camera->node().position()) >= cameraClearance) return false;
  isStart = false;
  scene().destroy(&node());
  return true;
}

void Qrn_Glass::SetTrigger(bool trigger) {
  engine::Collider* volume = nullptr;
  switch (collisionType) {
    case CollisionType::BoxCollider: volume = node().getComponent<engine::BoxCollider>(); break;
    case CollisionType::MeshCollider: volume = node().getComponent<engine::MeshCollider>(); break;
    case CollisionType::SphereCollider: volume = node().getComponent<engine::SphereCollider>(); break;
    case CollisionType::CapsuleCollider: volume = node().getComponent<engine::CapsuleCollider>(); break;
  }
  // Only the kind named by collisionType is switched; if the object lacks it, nothing changes.
  if (volume) volume->setTrigger(trigger);
}

void Qrn_Glass::OnShatter(engine::Vec3 _pos) {
  curTime = 0;
  OnCollision_IsTrigger_True();
  isStart = true;

  const engine::Vec3 impact = _pos;
  const float speed = pieceSpeed;
  engine::Random& effects = scene().random().stream("effects");
  engine::ShatterOptions options;
  options.spread = 0.5f;
  options.prepare = [impact, speed, &effects](engine::Node& piece, const engine::Mesh& mesh) {
    engine::Bounds b = mesh.bounds();
    if (auto* glass = piece.getComponent<Qrn_Glass>()) {
      glass->isPiece = true;
      glass->pieceCentre = b.center();
      // Half the diagonal of the bounds, so the sphere holds the whole mesh: sides 0.6, 0.8 and 0
      // give a diagonal of 1 and a radius of 0.5.
      glass->pieceRadius = b.size().length() * 0.5f;
    }
    // The copy carries the whole pane's box: fit it to the piece.
    if (auto* box = piece.getComponent<engine::BoxCollider>()) {
      box->setCenter(b.center());
      // A flat piece has a side of zero; the floor of 0.01 keeps some thickness in its box.
      box->setSize(engine::Vec3{std::max(b.size().x, 0.01f), std::max(b.size().y, 0.01f),
                                std::max(b.size().z, 0.01f)});
    }
    auto* body = piece.getComponent<engine::RigidBody>();
    if (!body) body = piece.addComponent<engine::RigidBody>();
    body->setMass(0.2f);
    body->setUseGravity(true);
    engine::Vec3 away = (piece.position() - impact).normalized();
    float burst = speed * effects.range(0.4f, 1.0f);
    // At the default speed of 6 a piece gets 2.4 to 6 away from the impact, plus a lift of 0.5 to
    // 2 and a push of 1.8 to 4.8 along +z.
    body->setVelocity(away * burst + engine::Vec3{0, effects.range(0.5f, 2.0f), speed * effects.range(0.3f, 0.8f)});
    body->setAngularVelocity(
        engine::Vec3{effects.range(-8.0f, 8.0f), effects.range(-8.0f, 8.0f), effects.range(-8.0f, 8.0f)});
  };
  int count = std::clamp(pieceCount, 2, engine::kMaxShatterPieces);
  std::vector<engine::Node*> pieces = engine::shatter(node(), _pos, count, effects, options);
  if (pieces.empty()) {
    // Nothing to break into: the pane just goes, so the ball is not stopped by it.
    engine::log::warn("glass %s could not be shattered; removed whole", node().name().c_str());
    scene().destroy(&node());
    return;
  }
  // The fade takes as long as the pane's lifeTime. InQuad starts slowly: at half time only a
  // quarter of the fade is done.
  for (engine::Node* piece : pieces)
    if (auto* renderer = piece->getComponent<engine::MeshRenderer>())
      engine::tween::fade(renderer, 0.0f, lifeTime).ease(engine::Ease::InQuad);
  // Played on the pieces' parent, since a single piece may vanish early near the camera.
  if (UI_Config* config = UI_Config::instance)
    if (engine::Node* holder = pieces.front()->parent()) config->PlaySound("Audio/glass", *holder, 0.8f);
}
