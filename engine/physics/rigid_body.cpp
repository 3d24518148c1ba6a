/*
 * Keeps each body's settings in plain fields and mirrors them to a Bullet body while the world
 * holds one. Setters check and store the value first, then take one of two routes: applySettings
 * writes simple properties straight to Bullet, while mass, kinematic and continuous changes go to
 * the world through bodyChanged. bulletBody decides whether there is a live body to write to;
 * without one the stored fields are what remains. Calls that change motion also activate the body,
 * because Bullet does not move a sleeping one.
 */
#include "engine/physics/rigid_body.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/physics/physics_state.h"
#include "engine/physics/physics_world.h"

namespace engine {
namespace {

// Returns true when the value must be refused, so that a setter can return on it before storing
// anything. A NaN that reached Bullet would spread into the body's pose and its contacts.
bool rejectNonFinite(bool ok, const RigidBody& rb, const char* what) {
  if (!ok) log::warn("physics: %s of body \"%s\" ignored: not finite", what, rb.node().path().c_str());
  return !ok;
}

}  // namespace

// Defined here because state_ is a unique_ptr to a type the header only declares, and creating or
// deleting it needs the full type.
RigidBody::RigidBody() = default;

RigidBody::~RigidBody() {
  if (world_ && state_ && state_->registered) world_->removeBody(*this);
}

// The world is looked up until one is found and then kept, so later enables skip the search.
void RigidBody::onEnable() {
  if (!world_) world_ = PhysicsWorld::of(scene());
  if (!world_) {
    // Shared by all bodies in the process: only the first one without physics is named in the log.
    static bool warned = false;
    if (!warned)
      log::warn("physics: body on \"%s\" ignored: its scene has no physics (call PhysicsWorld::install at start-up)",
                node().path().c_str());
    warned = true;
    return;
  }
  world_->addBody(*this);
}

void RigidBody::onDisable() {
  if (world_) world_->removeBody(*this);
}

// Null covers three cases: no state yet, a state that is not registered, and a registered one
// without a Bullet body.
static btRigidBody* bulletBody(const std::unique_ptr<detail::BodyState>& s) {
  return s && s->registered && s->body ? s->body.get() : nullptr;
}

// The test is written so that NaN fails it too. Zero is refused because Bullet takes a body of
// zero mass as static.
void RigidBody::setMass(float mass) {
  if (!(std::isfinite(mass) && mass > 0)) {
    log::warn("physics: mass %g of body \"%s\" ignored: it must be above zero", mass, node().path().c_str());
    return;
  }
  mass_ = mass;
  if (world_) world_->bodyChanged(*this);
}

void RigidBody::setUseGravity(bool use) {
  if (useGravity_ == use) return;
  useGravity_ = use;
  btRigidBody* b = bulletBody(state_);
  // state_ is read only once `!b` has been ruled out, since a live body implies a state. In the
  // other cases the world is left to apply the new flag.
  if (!b || isKinematic_ || state_->dirty || !state_->inWorld) {
    if (world_) world_->bodyChanged(*this);
    return;
  }
  // Switched in place: a rebuild would drop the body's contacts for a step.
  if (use) {
    b->setFlags(b->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    b->setGravity(detail::toBt(world_->gravity()));
  } else {
    // Both calls are needed: the flag only keeps the world from assigning its gravity, while the
    // vector already stored in the body would go on pulling.
    b->setFlags(b->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    b->setGravity(btVector3(0, 0, 0));
  }
  b->activate(true);
}

void RigidBody::setKinematic(bool kinematic) {
  if (isKinematic_ == kinematic) return;
  isKinematic_ = kinematic;
  if (world_) world_->bodyChanged(*this);
}

// Bullet changes the speed as it steps, so the live body is asked first; velocity_ holds only what
// was last set here or added by addImpulse.
Vec3 RigidBody::velocity() const {
  if (btRigidBody* b = bulletBody(state_)) return detail::fromBt(b->getLinearVelocity());
  return velocity_;
}

// The value is stored even for a kinematic body, but Bullet gets it only for a dynamic one.
void RigidBody::setVelocity(Vec3 v) {
  if (rejectNonFinite(v.isFinite(), *this, "velocity")) return;
  velocity_ = v;
  if (btRigidBody* b = bulletBody(state_); b && !isKinematic_) {
    b->setLinearVelocity(detail::toBt(v));
    b->activate(true);
  }
}

Vec3 RigidBody::angularVelocity() const {
  if (btRigidBody* b = bulletBody(state_)) return detail::fromBt(b->getAngularVelocity());
  return angularVelocity_;
}

void RigidBody::setAngularVelocity(Vec3 w) {
  if (rejectNonFinite(w.isFinite(), *this, "angular velocity")) return;
  angularVelocity_ = w;
  if (btRigidBody* b = bulletBody(state_); b && !isKinematic_) {
    b->setAngularVelocity(detail::toBt(w));
    b->activate(true);
  }
}

void RigidBody::setRestitution(float r) {
  if (rejectNonFinite(std::isfinite(r), *this, "restitution")) return;
  restitution_ = std::clamp(r, 0.0f, 1.0f);
  applySettings();
}

void RigidBody::setFriction(float f) {
  if (rejectNonFinite(std::isfinite(f), *this, "friction")) return;
  friction_ = std::max(0.0f, f);
  applySettings();
}

void RigidBody::setDrag(float d) {
  if (rejectNonFinite(std::isfinite(d), *this, "drag")) return;
  drag_ = std::max(0.0f, d);
  applySettings();
}

void RigidBody::setAngularDrag(float d) {
  if (rejectNonFinite(std::isfinite(d), *this, "angular drag")) return;
  angularDrag_ = std::max(0.0f, d);
  applySettings();
}

void RigidBody::setRotationLocks(bool x, bool y, bool z) {
  lockRotX_ = x;
  lockRotY_ = y;
  lockRotZ_ = z;
  applySettings();
}

void RigidBody::setPositionLocks(bool x, bool y, bool z) {
  lockPosX_ = x;
  lockPosY_ = y;
  lockPosZ_ = z;
  applySettings();
}

void RigidBody::setContinuous(bool on) {
  if (continuous_ == on) return;
  continuous_ = on;
  if (world_) world_->bodyChanged(*this);
}

// Safe to call at any time: without a live body it does nothing and the fields keep the values.
void RigidBody::applySettings() {
  btRigidBody* b = bulletBody(state_);
  if (!b) return;
  b->setRestitution(restitution_);
  b->setFriction(friction_);
  // Bullet's damping is the fraction of speed lost per second.
  b->setDamping(std::min(drag_, 1.0f), std::min(angularDrag_, 1.0f));
  // Bullet multiplies motion by these factors per axis, so 0 locks an axis: locking x alone gives
  // (0, 1, 1).
  b->setAngularFactor(btVector3(lockRotX_ ? 0.0f : 1.0f, lockRotY_ ? 0.0f : 1.0f, lockRotZ_ ? 0.0f : 1.0f));
  b->setLinearFactor(btVector3(lockPosX_ ? 0.0f : 1.0f, lockPosY_ ? 0.0f : 1.0f, lockPosZ_ ? 0.0f : 1.0f));
}

// Without a live body the force is dropped, unlike an impulse, since it has meaning only over a
// step.
void RigidBody::addForce(Vec3 force) {
  if (rejectNonFinite(force.isFinite(), *this, "force")) return;
  if (btRigidBody* b = bulletBody(state_); b && !isKinematic_) {
    b->applyCentralForce(detail::toBt(force));
    b->activate(true);
  }
}

void RigidBody::addImpulse(Vec3 impulse) {
  if (rejectNonFinite(impulse.isFinite(), *this, "impulse")) return;
  if (btRigidBody* b = bulletBody(state_); b && !isKinematic_) {
    b->applyCentralImpulse(detail::toBt(impulse));
    b->activate(true);
  } else if (!b && !isKinematic_ && mass_ > 0) {
    // With no body to push, the impulse becomes the speed it would cause: an impulse of 6 on a
    // mass of 2 adds 3. The mass test guards the division, as mass_ is also exposed through
    // describeFields, which bypasses setMass.
    velocity_ += impulse / mass_;
  }
}

void RigidBody::teleport(Vec3 position, Quat rotation) {
  if (rejectNonFinite(position.isFinite(), *this, "teleport position")) return;
  // The node moves first: bodyTeleported is given no pose, only the body.
  node().setPositionAndRotation(position, rotation);
  if (world_) world_->bodyTeleported(*this);
}

void RigidBody::teleport(Vec3 position) { teleport(position, node().rotation()); }

// Without a live body the answer is false.
bool RigidBody::isSleeping() const {
  btRigidBody* b = bulletBody(state_);
  return b && !b->isActive();
}

void RigidBody::wakeUp() {
  if (btRigidBody* b = bulletBody(state_)) b->activate(true);
}

}  // namespace engine
