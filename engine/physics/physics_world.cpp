/*
 * Mirrors enabled volumes and bodies into a Bullet world and reports new touches to the scene.
 * Changes only set dirty flags; flush turns them into Bullet objects, and pushPoses carries node
 * poses over before a step or a query. A tick pushes poses, sweeps long moves, steps Bullet,
 * sweeps again, writes poses back, compares the touching pairs with the last step's, and calls
 * handlers last. The components own their states while WorldState holds plain pointers, so a
 * component has to be removed before its state goes.
 */
#include "engine/physics/physics_world.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_state.h"
#include "engine/physics/rigid_body.h"

namespace engine {
namespace detail {
namespace {

// A pair begins when a point is at or inside the surface; it lasts while its
// manifold keeps any point, so that a resting contact does not flicker.
constexpr float kTouchDistance = 0.0f;

// An index out of range counts as layer 0, both here and in layerIndex, so that bit and index
// agree. Layer 3 gives bit 8.
uint32_t layerBit(int layer) { return layer >= 0 && layer < Layers::kMaxLayers ? 1u << layer : 1u; }
int layerIndex(int layer) { return layer >= 0 && layer < Layers::kMaxLayers ? layer : 0; }

// The user index tells which type the untyped user pointer has. A static volume gives nullptr,
// since its own `body` is nullptr.
BodyState* ownerBody(const btCollisionObject* o) {
  if (o->getUserIndex() == kBodyObject) return static_cast<BodyState*>(o->getUserPointer());
  if (o->getUserIndex() == kVolumeObject) return static_cast<VolumeState*>(o->getUserPointer())->body;
  return nullptr;
}

// The volume of `o` that a contact or hit touched; `child` is the compound
// child index where Bullet gives one.
VolumeState* volumeOf(const btCollisionObject* o, int child) {
  if (o->getUserIndex() == kBodyObject) return static_cast<BodyState*>(o->getUserPointer())->solidAt(child);
  if (o->getUserIndex() == kVolumeObject) return static_cast<VolumeState*>(o->getUserPointer());
  return nullptr;
}

// Tells whether a child index from Bullet may be read as an index into `solids`. For other shapes
// the same field can hold a mesh triangle number, so the ray and sweep callbacks pass -1 instead.
bool isCompoundBody(const btCollisionObject* o) {
  return o->getUserIndex() == kBodyObject && static_cast<BodyState*>(o->getUserPointer())->compound;
}

// False for nullptr, which stands for the owner of a static volume, and for a body not built yet.
bool dynamicBody(const BodyState* b) { return b && b->body && !b->body->isStaticOrKinematicObject(); }

// Bullet asks this for child shapes of compounds. A body's group and mask are unions over its
// solids, so two bodies can pass the broadphase although these two children must not touch; here
// the volumes' own layers decide.
bool childShapesMeet(const btCollisionShape* a, const btCollisionShape* b) {
  auto* va = static_cast<const VolumeState*>(a->getUserPointer());
  auto* vb = static_cast<const VolumeState*>(b->getUserPointer());
  if (!va || !vb || !va->world) return true;
  return va->world->layersCollide(va->node->layer(), vb->node->layer());
}

struct FilterCallback : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    // A filter callback takes the place of Bullet's own group and mask test, so that test is
    // repeated here first. Both sides have to accept each other.
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
        !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
      return false;
    auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
    auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
    BodyState* b0 = ownerBody(o0);
    BodyState* b1 = ownerBody(o1);
    if (!b0 && !b1) return false;  // static volumes never meet each other
    return b0 != b1;               // nor does a body meet its own volumes
  }
};

struct PairEntry {
  uint64_t key = 0;
  VolumeState* a = nullptr;
  VolumeState* b = nullptr;
  Vec3 point;
  Vec3 normalOnB;  // from b towards a
  bool trigger = false;
};

// A touch kept until the step is over. It holds handles rather than pointers because a handler run
// for an earlier event may destroy a node. bodyA and bodyB stay empty when the volume sits on the
// body's own node, which would otherwise be told twice.
struct PendingEvent {
  Handle<Node> a, b;          // the volumes' nodes
  Handle<Node> bodyA, bodyB;  // the bodies' nodes where they differ
  bool trigger = false;
  Vec3 point;
  Vec3 normalOnB;
  Vec3 relativeVelocity;  // a's minus b's
};

// A body's path to be tested for triggers. For moves made by the step itself, `to` is filled in
// only once the step has run.
struct Sweep {
  BodyState* body = nullptr;
  btTransform from, to;
};

// The smaller serial goes into the upper half, so the order of the arguments does not matter:
// serials 7 and 3 give 3 << 32 | 7 either way. A volume with a new serial gets new keys, and its
// touches then count as new.
uint64_t pairKey(const VolumeState* a, const VolumeState* b) {
  uint64_t x = a->serial, y = b->serial;
  return x < y ? (x << 32 | y) : (y << 32 | x);
}

// A node that is being destroyed or is inactive neither receives an event nor is named in one.
Node* live(const Handle<Node>& h) {
  Node* n = h.get();
  return n && !n->isMarkedForDestruction() && n->activeInHierarchy() ? n : nullptr;
}

btTransform nodePose(const Node& n) { return btTransform(toBt(n.rotation()), toBt(n.position())); }

// The centre is given in the node's local space and so goes through transformPoint. The pose
// carries no scale; that is built into the shape.
btTransform volumePose(const VolumeState& v) {
  return btTransform(toBt(v.node->rotation()), toBt(v.node->transformPoint(v.collider->center())));
}

bool finite(const btTransform& t) {
  const btVector3& p = t.getOrigin();
  btQuaternion q = t.getRotation();
  return std::isfinite(p.x()) && std::isfinite(p.y()) && std::isfinite(p.z()) && std::isfinite(q.w()) &&
         std::isfinite(q.x()) && std::isfinite(q.y()) && std::isfinite(q.z());
}

// The linear velocity of the owning body before the step, without any part from its spin. A static
// volume counts as at rest.
Vec3 velocityOf(const VolumeState* v) { return v->body ? v->body->preStepVelocity : Vec3{}; }

}  // namespace

// The order of the first members matters: the world is given the addresses of the dispatcher,
// broadphase, solver and configuration, so they are made before it and destroyed after it.
struct WorldState {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  FilterCallback filter;

  std::vector<VolumeState*> volumes;
  std::vector<BodyState*> bodies;
  // flush returns at once unless this is set, so code that sets ownersDirty or a dirty flag has to
  // see that this is set as well.
  bool anyDirty = false;
  bool ownersDirty = false;
  uint32_t nextSerial = 1;

  std::vector<uint64_t> pairs;  // keys of the pairs touching after the last step, sorted
  std::vector<uint64_t> nextPairs;
  std::vector<PairEntry> found;
  // Key and index into `found`; the index UINT32_MAX marks a key entered by a sweep.
  std::vector<std::pair<uint64_t, uint32_t>> order;
  std::vector<uint64_t> sweptKeys;  // entered by a swept test this step
  std::vector<PendingEvent> events;
  std::vector<Sweep> sweeps;
  // The frame in which poses were last pushed. Ray casts push again only when the scene has moved
  // on to another frame.
  uint64_t syncedFrame = ~0ull;
};

}  // namespace detail

using namespace detail;

// --- set-up ---

PhysicsWorld& PhysicsWorld::install(Scene& scene) {
  // A scene has one world; installing again returns the first.
  if (PhysicsWorld* existing = of(scene)) return *existing;
  PhysicsWorld* world = scene.addSystem<PhysicsWorld>(scene);
  // Volumes and bodies enabled before the world existed join it now.
  auto visit = [world](auto& self, Node& n) -> void {
    for (const auto& c : n.components()) {
      if (!c->isActiveAndEnabled()) continue;
      if (auto* rb = dynamic_cast<RigidBody*>(c.get()); rb && !rb->world_) {
        rb->world_ = world;
        world->addBody(*rb);
      } else if (auto* col = dynamic_cast<Collider*>(c.get()); col && !col->world_) {
        col->world_ = world;
        world->addVolume(*col);
      }
    }
    for (const auto& child : n.children()) self(self, *child);
  };
  for (const auto& root : scene.roots()) visit(visit, *root);
  return *world;
}

PhysicsWorld* PhysicsWorld::of(const Scene& scene) { return scene.system<PhysicsWorld>(); }

PhysicsWorld::PhysicsWorld(Scene& scene) : scene_(scene), state_(std::make_unique<WorldState>()) {
  collideMasks_.fill(~0u);
  // These callbacks are globals of Bullet, shared by all worlds in the process, so childShapesMeet
  // finds its world through the volume and not through any state of its own.
  gCompoundChildShapePairCallback = childShapesMeet;
  gCompoundCompoundChildShapePairCallback = childShapesMeet;
  WorldState& s = *state_;
  s.world.getPairCache()->setOverlapFilterCallback(&s.filter);
  s.world.setGravity(toBt(gravity_));
  // Sleeping and static objects keep their boxes; moved ones are updated one by one.
  s.world.setForceUpdateAllAabbs(false);
}

PhysicsWorld::~PhysicsWorld() {
  WorldState& s = *state_;
  // Components normally leave first; any left behind are cut loose here.
  for (BodyState* b : s.bodies) {
    // Objects leave the Bullet world while it still exists. Clearing world_ in the components then
    // keeps their destructors and disable hooks from calling a world that is gone.
    if (b->inWorld) s.world.removeRigidBody(b->body.get());
    b->inWorld = false;
    b->registered = false;
    b->component->world_ = nullptr;
  }
  for (VolumeState* v : s.volumes) {
    if (v->objectInWorld) s.world.removeCollisionObject(v->object.get());
    v->objectInWorld = false;
    v->registered = false;
    v->body = nullptr;
    v->collider->world_ = nullptr;
  }
}

void PhysicsWorld::setGravity(Vec3 g) {
  if (!g.isFinite()) {
    log::warn("physics: gravity ignored, not a finite vector");
    return;
  }
  gravity_ = g;
  state_->world.setGravity(toBt(g));
}

void PhysicsWorld::setLayersCollide(int a, int b, bool collide) {
  AA_ASSERT(a >= 0 && a < Layers::kMaxLayers && b >= 0 && b < Layers::kMaxLayers,
            "setLayersCollide takes layer indices from Layers::index");
  // Set in both directions to keep the table symmetric, since the broadphase asks both sides.
  // Parting layers 2 and 5 clears bit 5 in mask 2 and bit 2 in mask 5.
  auto set = [this, collide](int x, int y) {
    if (collide) {
      collideMasks_[static_cast<size_t>(x)] |= 1u << y;
    } else {
      collideMasks_[static_cast<size_t>(x)] &= ~(1u << y);
    }
  };
  set(a, b);
  set(b, a);
  // Every proxy carries its mask: all of them are filtered again.
  for (VolumeState* v : state_->volumes) v->dirty = true;
  // Bodies need no loop of their own: flush passes a volume's dirty flag on to its body.
  state_->anyDirty = true;
}

void PhysicsWorld::setLayersCollide(std::string_view a, std::string_view b, bool collide) {
  int ia = Layers::index(a), ib = Layers::index(b);
  if (ia < 0 || ib < 0) return;  // Layers logged why
  setLayersCollide(ia, ib, collide);
}

bool PhysicsWorld::layersCollide(int a, int b) const {
  return (collideMasks_[static_cast<size_t>(layerIndex(a))] & layerBit(b)) != 0;
}

size_t PhysicsWorld::bodyCount() const { return state_->bodies.size(); }
size_t PhysicsWorld::volumeCount() const { return state_->volumes.size(); }
size_t PhysicsWorld::touchingPairCount() const { return state_->pairs.size(); }

// --- registration ---

void PhysicsWorld::addVolume(Collider& c) {
  // The state stays when a volume is removed, so one that is disabled and enabled again can use
  // its old shape if nothing about it has changed.
  if (!c.state_) c.state_ = std::make_unique<VolumeState>();
  VolumeState& v = *c.state_;
  if (v.registered) return;
  v.collider = &c;
  v.node = &c.node();
  v.world = this;
  v.registered = true;
  v.dirty = true;
  // A new serial at each entry makes a re-enabled volume report its touches afresh, even those it
  // had before it left.
  v.serial = state_->nextSerial++;
  v.trigger = c.isTrigger();
  // The owner is not looked up here; flush resolves it, because ownersDirty is set below.
  v.body = nullptr;
  state_->volumes.push_back(&v);
  state_->ownersDirty = true;
  state_->anyDirty = true;
}

// Cuts each link from Bullet and from the owner to this volume's shape, because the caller may
// destroy the volume next. The owner is only marked dirty and returns to the world at the next
// flush, with the solids it has left.
void PhysicsWorld::removeVolume(Collider& c) {
  if (!c.state_ || !c.state_->registered) return;
  VolumeState& v = *c.state_;
  WorldState& s = *state_;
  if (v.objectInWorld) s.world.removeCollisionObject(v.object.get());
  v.objectInWorld = false;
  if (BodyState* b = v.body) {
    // The body's shape holds this volume's shape: take the body out until rebuilt.
    if (b->inWorld) {
      s.world.removeRigidBody(b->body.get());
      b->inWorld = false;
    }
    std::erase(b->volumes, &v);
    std::erase(b->solids, &v);
    std::erase(b->triggers, &v);
    // The body may hold this volume's shape directly: it gets a new one when rebuilt.
    if (b->body) b->body->setCollisionShape(nullptr);
    b->compound.reset();
    b->dirty = true;
    s.anyDirty = true;
  }
  v.body = nullptr;
  v.registered = false;
  // Keys left in `pairs` are made of serials, not pointers, so they may outlast the volume; the
  // next step drops them.
  std::erase(s.volumes, &v);
}

void PhysicsWorld::volumeChanged(Collider& c, bool shape) {
  if (!c.state_ || !c.state_->registered) return;
  c.state_->dirty = true;
  // Left unset for a mere trigger toggle, so that buildShape can reuse the shape.
  if (shape) c.state_->shapeDirty = true;
  state_->anyDirty = true;
}

void PhysicsWorld::addBody(RigidBody& rb) {
  if (!rb.state_) rb.state_ = std::make_unique<BodyState>();
  BodyState& b = *rb.state_;
  if (b.registered) return;
  b.component = &rb;
  b.node = &rb.node();
  b.registered = true;
  b.dirty = true;
  state_->bodies.push_back(&b);
  // Volumes at or below this node may so far have been static or have belonged to a body further
  // up, so owners are resolved again.
  state_->ownersDirty = true;
  state_->anyDirty = true;
}

void PhysicsWorld::removeBody(RigidBody& rb) {
  if (!rb.state_ || !rb.state_->registered) return;
  BodyState& b = *rb.state_;
  WorldState& s = *state_;
  if (b.inWorld) s.world.removeRigidBody(b.body.get());
  b.inWorld = false;
  if (b.body) {
    // Kept for a later return to the world.
    rb.velocity_ = fromBt(b.body->getLinearVelocity());
    rb.angularVelocity_ = fromBt(b.body->getAngularVelocity());
    b.body->setCollisionShape(nullptr);
  }
  b.compound.reset();
  // The volumes lose their owner for now. The next flush hands each one to a body further up the
  // tree or makes it static.
  for (VolumeState* v : b.volumes) {
    if (v->objectInWorld) s.world.removeCollisionObject(v->object.get());
    v->objectInWorld = false;
    v->body = nullptr;
    v->dirty = true;
  }
  b.volumes.clear();
  b.solids.clear();
  b.triggers.clear();
  b.registered = false;
  std::erase(s.bodies, &b);
  s.ownersDirty = true;
  s.anyDirty = true;
}

void PhysicsWorld::bodyChanged(RigidBody& rb) {
  if (!rb.state_ || !rb.state_->registered) return;
  rb.state_->dirty = true;
  state_->anyDirty = true;
}

void PhysicsWorld::nodeDestroyed(Node& node) {
  // Components leave in their disable hooks; this catches any that did not.
  if (!node.getComponent<Collider>() && !node.getComponent<RigidBody>()) return;
  for (Collider* c : node.getComponents<Collider>())
    if (c->world_ == this) removeVolume(*c);
  for (RigidBody* rb : node.getComponents<RigidBody>())
    if (rb->world_ == this) removeBody(*rb);
}

// --- building ---

namespace {

// Walks from the node itself up to the root and takes the first body that is active, enabled and
// registered. A disabled body is passed over, so its volumes go to the next one above.
BodyState* resolveOwner(Node* n) {
  for (Node* x = n; x; x = x->parent())
    for (const auto& c : x->components())
      if (auto* rb = dynamic_cast<RigidBody*>(c.get()))
        if (BodyState* b = Access::state(*rb); rb->isActiveAndEnabled() && b && b->registered) return b;
  return nullptr;
}

// Builds the volume's shape at its node's current scale. False when the volume
// has no usable shape.
bool buildShape(VolumeState& v, bool forBody) {
  Vec3 scale = v.node->lossyScale();
  if (!Access::scaleUsable(*v.collider, scale)) {
    if (!v.badScaleLogged) {
      log::warn("physics: volume on \"%s\" has scale (%g, %g, %g), zero or negative; it keeps its last good shape",
                v.node->path().c_str(), scale.x, scale.y, scale.z);
      v.badScaleLogged = true;
    }
    // With a bad scale there are three outcomes: an old shape of the right kind is kept, a volume
    // that never had a shape is left out, and a shape made for the other kind of owner is built
    // anew at the last good scale.
    if (v.shape && v.builtForBody == forBody) return true;
    if (!v.shape) return false;
    scale = v.builtScale;  // rebuilt for its new owner at the last good scale
  } else {
    v.badScaleLogged = false;
  }
  // The kind of owner counts as well as parameters and scale: a mesh is triangles when static but
  // a hull on a body.
  if (v.shape && !v.shapeDirty && v.builtScale == scale && v.builtForBody == forBody) return true;
  std::unique_ptr<btCollisionShape> shape = Access::createShape(*v.collider, scale, forBody);
  v.shapeDirty = false;
  if (!shape) {
    v.shape.reset();
    return false;
  }
  // childShapesMeet reads this pointer to find the layer of a compound's child.
  shape->setUserPointer(&v);
  v.shape = std::move(shape);
  v.builtScale = scale;
  v.builtForBody = forBody;
  return true;
}

void renewSerialOnKindChange(VolumeState& v, uint32_t& nextSerial) {
  bool trigger = v.collider->isTrigger();
  if (trigger != v.trigger) {
    // Solid and trigger are different partners: a toggle reports afresh.
    v.trigger = trigger;
    v.serial = nextSerial++;
  }
}

void rebuildStatic(WorldState& s, VolumeState& v, const std::array<uint32_t, 32>& masks) {
  if (v.objectInWorld) s.world.removeCollisionObject(v.object.get());
  v.objectInWorld = false;
  renewSerialOnKindChange(v, s.nextSerial);
  // Recorded before the steps that can fail, so that a volume left out is not tried again each
  // time poses are pushed, but only after its node or its settings change.
  v.seenPose = v.node->poseVersion();
  v.seenLayer = v.node->layerVersion();
  if (!buildShape(v, false)) return;
  if (!v.object) v.object = std::make_unique<btCollisionObject>();
  btCollisionObject& o = *v.object;
  o.setCollisionShape(v.shape.get());
  o.setUserPointer(&v);
  o.setUserIndex(kVolumeObject);
  // Without contact response Bullet still finds the overlap, which collectPairs needs, but the
  // solver pushes nothing apart.
  o.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | (v.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
  btTransform at = volumePose(v);
  if (!finite(at)) {
    log::error("physics: volume on \"%s\" has a non-finite pose; it is left out", v.node->path().c_str());
    return;
  }
  o.setWorldTransform(at);
  // Bullet does no contact work for a pair in which neither side is active, so a resting body on
  // still ground costs little. pushPoses wakes a static volume that game code moves.
  o.forceActivationState(ISLAND_SLEEPING);
  int layer = layerIndex(v.node->layer());
  s.world.addCollisionObject(&o, static_cast<int>(layerBit(layer)), static_cast<int>(masks[static_cast<size_t>(layer)]));
  v.objectInWorld = true;
}

void rebuildBody(WorldState& s, BodyState& b, const std::array<uint32_t, 32>& masks) {
  RigidBody& rb = *b.component;
  // Bullet takes group and mask when an object is added, so even a change of layer means leaving
  // the world and coming back.
  if (b.inWorld) s.world.removeRigidBody(b.body.get());
  b.inWorld = false;
  for (VolumeState* v : b.volumes) {
    if (v->objectInWorld) s.world.removeCollisionObject(v->object.get());
    v->objectInWorld = false;
  }
  b.dirty = false;
  b.solids.clear();
  b.triggers.clear();
  btTransform pose = nodePose(*b.node);
  if (!finite(pose)) {
    log::error("physics: body \"%s\" has a non-finite pose; placed at the origin", b.node->path().c_str());
    pose = btTransform::getIdentity();
  }
  // A volume's place relative to the body, so that `pose * local` gives back its world pose. With
  // no rotation, a body at x = 5 and a volume at x = 7 give a local x of 2.
  btTransform inverse = pose.inverse();
  // The thinnest half extent of any volume, and of the solids alone. A solid of 0.5 with a trigger
  // of 0.1 gives a sweepDistance of 0.1, while continuous collision goes by 0.5. The huge start
  // value means that no volume has been found yet.
  float minHalf = 1e30f, minHalfSolid = 1e30f;
  for (VolumeState* v : b.volumes) {
    renewSerialOnKindChange(*v, s.nextSerial);
    v->dirty = false;
    v->seenPose = v->node->poseVersion();
    v->seenLayer = v->node->layerVersion();
    btTransform at = volumePose(*v);
    if (!finite(at) || !buildShape(*v, true)) continue;
    v->local = inverse * at;
    (v->trigger ? b.triggers : b.solids).push_back(v);
    btVector3 lo, hi;
    v->shape->getAabb(btTransform::getIdentity(), lo, hi);
    btVector3 half = (hi - lo) * 0.5f;
    float smallest = std::min(half.x(), std::min(half.y(), half.z()));
    minHalf = std::min(minHalf, smallest);
    if (!v->trigger) minHalfSolid = std::min(minHalfSolid, smallest);
  }
  if (minHalf > 1e29f) minHalf = 0.1f;
  b.sweepDistance = minHalf;

  // The shape: one solid at the body's origin is used as it is (the common
  // ball), several or an offset one go into a compound.
  btCollisionShape* shape = nullptr;
  b.compound.reset();
  uint32_t group = 0, mask = 0;
  // The body enters the broadphase once for all its solids, with their layers joined: solids on
  // layers 1 and 3 give the group 2 | 8 = 10. childShapesMeet sorts out the single children later.
  for (VolumeState* v : b.solids) {
    int layer = layerIndex(v->node->layer());
    group |= layerBit(layer);
    mask |= masks[static_cast<size_t>(layer)];
  }
  if (b.solids.size() == 1 && b.solids[0]->node == b.node && b.solids[0]->collider->center() == Vec3{}) {
    shape = b.solids[0]->shape.get();
  } else if (!b.solids.empty()) {
    b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.solids.size()));
    for (VolumeState* v : b.solids) b.compound->addChildShape(v->local, v->shape.get());
    shape = b.compound.get();
  } else {
    // Bullet needs some shape even for a body without solids. Group and mask are 0 in this case,
    // so the sphere meets nothing.
    if (!b.placeholder) b.placeholder = std::make_unique<btSphereShape>(std::max(minHalf, 0.01f));
    shape = b.placeholder.get();
  }

  bool kinematic = rb.isKinematic();
  float mass = rb.mass();
  if (!kinematic && !(std::isfinite(mass) && mass > 0)) {
    log::warn("physics: body \"%s\" has mass %g; using 1", b.node->path().c_str(), mass);
    mass = 1;
  }
  if (kinematic) mass = 0;
  btVector3 inertia(0, 0, 0);
  if (mass > 0) shape->calculateLocalInertia(mass, inertia);
  bool fresh = !b.body;
  // The Bullet body is made once and kept through later rebuilds; only its shape, mass and flags
  // are renewed.
  if (fresh) {
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserPointer(&b);
    b.body->setUserIndex(kBodyObject);
  } else {
    b.body->setCollisionShape(shape);
    b.body->setMassProps(mass, inertia);
    b.body->updateInertiaTensor();
  }
  btRigidBody& body = *b.body;
  // Bullet marks a body of mass 0 as static by itself, so both flags are cleared before the
  // kinematic one is put back.
  int flags = body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  body.setCollisionFlags(flags);
  // A body under game control must keep meeting static triggers: never asleep.
  body.forceActivationState(kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
  body.setDeactivationTime(0);
  int bodyFlags = body.getFlags();
  // addRigidBody below gives the world's gravity to a dynamic body unless this flag is set, so the
  // flag has to be right before the body is added.
  if (kinematic || !rb.useGravity()) {
    body.setFlags(bodyFlags | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(btVector3(0, 0, 0));
  } else {
    body.setFlags(bodyFlags & ~BT_DISABLE_WORLD_GRAVITY);
  }
  // Both poses are set alike, because Bullet takes a kinematic body's velocity from the distance
  // between them and a rebuild is not a movement.
  body.setWorldTransform(pose);
  body.setInterpolationWorldTransform(pose);
  // A rebuilt dynamic body keeps the velocities it has in Bullet, so a changed collider does not
  // stop it. The stored ones serve only a newly made body.
  if (fresh || kinematic) {
    body.setLinearVelocity(kinematic ? btVector3(0, 0, 0) : toBt(Access::storedVelocity(rb)));
    body.setAngularVelocity(kinematic ? btVector3(0, 0, 0) : toBt(Access::storedAngularVelocity(rb)));
  }
  body.setInterpolationLinearVelocity(body.getLinearVelocity());
  body.setInterpolationAngularVelocity(body.getAngularVelocity());
  // With minHalfSolid 0.5, a step that moves the body further than 0.5 is swept with a sphere of
  // radius 0.4. A threshold of 0, as set in the other branch, turns this off.
  if (!kinematic && rb.continuous() && !b.solids.empty()) {
    // Faster than half its thickness per step: sweep a sphere inside it.
    body.setCcdMotionThreshold(minHalfSolid);
    body.setCcdSweptSphereRadius(minHalfSolid * 0.8f);
  } else {
    body.setCcdMotionThreshold(0);
    body.setCcdSweptSphereRadius(0);
  }
  s.world.addRigidBody(&body, static_cast<int>(group), static_cast<int>(mask));
  b.inWorld = true;
  Access::applySettings(rb);
  b.seenPose = b.node->poseVersion();

  for (VolumeState* v : b.triggers) {
    if (!v->object) v->object = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *v->object;
    o.setCollisionShape(v->shape.get());
    o.setUserPointer(v);
    o.setUserIndex(kVolumeObject);
    // Kinematic, because setBodyPose and writeBack move it along with the body. It never falls
    // asleep, so it goes on meeting bodies that do.
    o.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    o.forceActivationState(DISABLE_DEACTIVATION);
    o.setWorldTransform(pose * v->local);
    o.setInterpolationWorldTransform(pose * v->local);
    int layer = layerIndex(v->node->layer());
    s.world.addCollisionObject(&o, static_cast<int>(layerBit(layer)), static_cast<int>(masks[static_cast<size_t>(layer)]));
    v->objectInWorld = true;
  }
}

// Works in three passes whose order matters. Owners come first, as a change of owner marks volumes
// and bodies dirty; then volumes, which are rebuilt if static or else pass the mark to their body;
// then bodies, once each mark is in place. Many changes between two flushes thus cost one rebuild.
void flush(WorldState& s, const std::array<uint32_t, 32>& masks) {
  if (!s.anyDirty) return;
  s.anyDirty = false;
  if (s.ownersDirty) {
    s.ownersDirty = false;
    for (VolumeState* v : s.volumes) {
      BodyState* owner = resolveOwner(v->node);
      if (owner == v->body) continue;
      // A volume that changes owner leaves its old form entirely: its own object, and the old
      // body's lists and shape. The old body would otherwise hold on to a shape that is about to
      // be replaced.
      if (v->objectInWorld) s.world.removeCollisionObject(v->object.get());
      v->objectInWorld = false;
      if (BodyState* old = v->body) {
        if (old->inWorld) s.world.removeRigidBody(old->body.get());
        old->inWorld = false;
        std::erase(old->volumes, v);
        std::erase(old->solids, v);
        std::erase(old->triggers, v);
        old->compound.reset();
        if (old->body) old->body->setCollisionShape(nullptr);
        old->dirty = true;
      }
      v->body = owner;
      v->dirty = true;
      if (owner) {
        owner->volumes.push_back(v);
        owner->dirty = true;
      }
    }
  }
  for (VolumeState* v : s.volumes) {
    if (!v->dirty) continue;
    if (v->body) {
      v->body->dirty = true;
    } else {
      v->dirty = false;
      rebuildStatic(s, *v, masks);
    }
  }
  for (BodyState* b : s.bodies)
    if (b->dirty) rebuildBody(s, *b, masks);
}

void setBodyPose(WorldState& s, BodyState& b, const btTransform& pose) {
  btRigidBody& body = *b.body;
  body.setWorldTransform(pose);
  if (!body.isKinematicObject()) {
    // Kinematic bodies keep the old pose to take their velocity from the move.
    body.setInterpolationWorldTransform(pose);
    body.activate(true);
  }
  // Bullet has been told not to refresh the boxes of inactive objects, so a moved object has its
  // box updated here; without that, queries would look for it in its old place.
  s.world.updateSingleAabb(&body);
  for (VolumeState* v : b.triggers) {
    v->object->setWorldTransform(pose * v->local);
    v->object->setInterpolationWorldTransform(pose * v->local);
    s.world.updateSingleAabb(v->object.get());
  }
}

bool scaleChanged(const VolumeState& v) {
  Vec3 scale = v.node->lossyScale();
  // A volume that has no shape counts as changed only when its scale has become usable; until then
  // a rebuild would yield nothing.
  return scale != v.builtScale && (v.shape || Access::scaleUsable(*v.collider, scale));
}

void pushPoses(WorldState& s, const std::array<uint32_t, 32>& masks, std::vector<Sweep>* sweeps) {
  // The first flush builds what is already marked, so that the loops below work on current owners
  // and objects. They compare version counters instead of poses, and what they mark is built by
  // the second flush.
  flush(s, masks);
  for (BodyState* b : s.bodies) {
    if (!b->inWorld) continue;
    uint64_t pose = b->node->poseVersion();
    bool childMoved = false, rebuild = false;
    for (VolumeState* v : b->volumes) {
      if (v->node->layerVersion() != v->seenLayer) rebuild = true;
      if (v->node->poseVersion() == v->seenPose) continue;
      if (v->node != b->node) childMoved = true;
      if (scaleChanged(*v)) rebuild = true;
    }
    // A body with no new pose, no moved child and no rebuild due is skipped, so one at rest costs
    // only the counter checks.
    if (pose == b->seenPose && !childMoved && !rebuild) continue;
    // A child node whose pose changed may by now hang under another body; if so, owners are
    // resolved anew in the second flush.
    for (VolumeState* v : b->volumes)
      if (v->node != b->node && v->node->poseVersion() != v->seenPose && resolveOwner(v->node) != b) s.ownersDirty = true;
    btTransform from = b->body->getWorldTransform();
    btTransform to = nodePose(*b->node);
    if (!finite(to)) {
      // Never let a broken pose into Bullet: the body stays where it was.
      if (!b->badPoseLogged) log::error("physics: node \"%s\" has a non-finite pose; its body stays put", b->node->path().c_str());
      b->badPoseLogged = true;
      b->seenPose = pose;
      continue;
    }
    // Only the first push since the last step sets the start. Two pushes, from 0 to 1 and from 1
    // to 4, leave a single sweep from 0 to 4.
    if (!b->sweepPending) {
      b->sweepFrom = from;
      b->sweepPending = true;
    }
    // The rebuild reads the node's pose itself, so there is nothing to move here.
    if (rebuild) {
      b->dirty = true;
      s.anyDirty = true;
      continue;
    }
    // A child moved against its body needs only a new local place, not a new shape. Passing false
    // leaves the compound's bounds to the one recalculation after the loop.
    if (childMoved) {
      btTransform inverse = to.inverse();
      for (VolumeState* v : b->volumes) v->local = inverse * volumePose(*v);
      if (b->compound) {
        for (size_t i = 0; i < b->solids.size(); ++i)
          b->compound->updateChildTransform(static_cast<int>(i), b->solids[i]->local, false);
        b->compound->recalculateLocalAabb();
      }
    }
    setBodyPose(s, *b, to);
    b->seenPose = pose;
    for (VolumeState* v : b->volumes) v->seenPose = v->node->poseVersion();
  }
  for (VolumeState* v : s.volumes) {
    if (v->body) continue;
    if (v->node->layerVersion() != v->seenLayer) {
      v->dirty = true;
      s.anyDirty = true;
      continue;
    }
    uint64_t pose = v->node->poseVersion();
    if (pose == v->seenPose) continue;
    v->seenPose = pose;
    // A static volume has no owner, so finding one here means that its node was hung under a body
    // or that a body above it is waiting to claim it.
    bool reowned = resolveOwner(v->node) != nullptr;  // moved under a body
    if (reowned) s.ownersDirty = true;
    if (scaleChanged(*v) || reowned) {
      v->dirty = true;
      s.anyDirty = true;
      continue;
    }
    btTransform at = volumePose(*v);
    // With a non-finite pose the object stays where it last stood.
    if (v->objectInWorld && finite(at)) {
      v->object->setWorldTransform(at);
      // A static volume that game code moves stays awake, so that it still meets
      // bodies asleep where it now stands (static pairs are filtered anyway).
      v->object->forceActivationState(ACTIVE_TAG);
      s.world.updateSingleAabb(v->object.get());
    }
  }
  if (s.ownersDirty) s.anyDirty = true;
  flush(s, masks);
  // Queries pass nullptr and stop here with sweepPending still set, so the next step sweeps the
  // whole move.
  if (!sweeps) return;
  for (BodyState* b : s.bodies) {
    if (!b->sweepPending) continue;
    b->sweepPending = false;
    if (!b->inWorld) continue;
    const btTransform& to = b->body->getWorldTransform();
    // A shorter move is left to the ordinary overlap test. Only the distance between the origins
    // counts; turning on the spot is not swept. With a sweepDistance of 0.5, a move of 2 is swept
    // and one of 0.3 is not.
    if ((to.getOrigin() - b->sweepFrom.getOrigin()).length() > b->sweepDistance) sweeps->push_back({b, b->sweepFrom, to});
  }
}

}  // namespace

void PhysicsWorld::bodyTeleported(RigidBody& rb) {
  BodyState* b = rb.state_.get();
  if (!b || !b->registered || !b->inWorld || b->dirty) return;  // a rebuild takes the node's pose anyway
  setBodyPose(*state_, *b, nodePose(*b->node));
  // A teleport crosses nothing on its way: dropping the pending sweep and marking the poses as
  // seen keeps the next step from treating the jump as a move.
  b->sweepPending = false;
  b->seenPose = b->node->poseVersion();
  for (VolumeState* v : b->volumes) v->seenPose = v->node->poseVersion();
}

void PhysicsWorld::syncTransforms() {
  pushPoses(*state_, collideMasks_, nullptr);
  state_->syncedFrame = scene_.time().frame;
}

// --- the step ---

namespace {

// Collects every volume a moved shape crosses on its way.
struct SweepCallback : btCollisionWorld::ConvexResultCallback {
  struct Hit {
    float fraction;
    VolumeState* volume;
    Vec3 point;
    Vec3 normal;
  };
  const BodyState* mover;
  const VolumeState* moverVolume;
  const PhysicsWorld* world;
  std::vector<Hit> hits;

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o->getUserIndex() == 0 || ownerBody(o) == mover) return false;
    if (moverVolume->trigger) return true;
    // A solid meets only triggers here (solids stop each other in the solver):
    // the ground and the balls around it need no sweep of their own.
    return o->getUserIndex() == kVolumeObject && static_cast<const VolumeState*>(o->getUserPointer())->trigger;
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    // For a compound, Bullet puts the child's index into the triangle field.
    int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    VolumeState* v = volumeOf(r.m_hitCollisionObject, isCompoundBody(r.m_hitCollisionObject) ? child : -1);
    // The broadphase check let a body through for its group as a whole; here the volume really hit
    // has to make a trigger pair, and its layer has to fit.
    if (!v || !(v->trigger || moverVolume->trigger)) return m_closestHitFraction;
    if (!world->layersCollide(v->node->layer(), moverVolume->node->layer())) return m_closestHitFraction;
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                     : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    hits.push_back({r.m_hitFraction, v, fromBt(r.m_hitPointLocal), fromBt(n)});
    return m_closestHitFraction;  // stays 1: every crossing is wanted
  }
};

// Queues trigger events for volumes that a long move passed through. It runs twice per tick: for
// moves made by game code before the step, and for moves made by the step itself. Pairs that were
// touching already, or were swept earlier in this tick, are left out.
void runSweeps(const PhysicsWorld& pw, WorldState& s) {
  std::vector<SweepCallback::Hit> all;
  std::vector<const VolumeState*> movers;
  for (const Sweep& sw : s.sweeps) {
    all.clear();
    movers.clear();
    for (VolumeState* v : sw.body->solids) movers.push_back(v);
    for (VolumeState* v : sw.body->triggers) movers.push_back(v);
    std::vector<std::pair<const VolumeState*, size_t>> owners;
    for (const VolumeState* mv : movers) {
      if (!mv->shape || !mv->shape->isConvex()) continue;
      SweepCallback cb;
      cb.mover = sw.body;
      cb.moverVolume = mv;
      cb.world = &pw;
      // Both ends use the volume's present place on the body, so only the body's own move is
      // swept, not a shift of the child against it.
      s.world.convexSweepTest(static_cast<const btConvexShape*>(mv->shape.get()), sw.from * mv->local, sw.to * mv->local,
                              cb, 0);
      for (auto& h : cb.hits) {
        all.push_back(h);
        owners.push_back({mv, all.size() - 1});
      }
    }
    // Indices are sorted instead of the hits, so that `owners` still matches `all`. Events are
    // then queued in the order in which the volumes were crossed; equal fractions keep solids
    // before triggers.
    std::vector<size_t> order(all.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return all[a].fraction < all[b].fraction; });
    for (size_t i : order) {
      const VolumeState* mv = owners[i].first;
      VolumeState* v = all[i].volume;
      uint64_t key = pairKey(mv, v);
      if (std::binary_search(s.pairs.begin(), s.pairs.end(), key)) continue;
      if (std::find(s.sweptKeys.begin(), s.sweptKeys.end(), key) != s.sweptKeys.end()) continue;
      // collectPairs reads these keys to avoid a second enter for the same pair.
      s.sweptKeys.push_back(key);
      PendingEvent e;
      e.a = mv->node;
      e.b = v->node;
      if (mv->body && mv->body->node != mv->node) e.bodyA = mv->body->node;
      if (v->body && v->body->node != v->node) e.bodyB = v->body->node;
      e.trigger = true;
      e.point = all[i].point;
      e.normalOnB = all[i].normal;
      e.relativeVelocity = velocityOf(mv) - velocityOf(v);
      s.events.push_back(e);
    }
  }
  s.sweeps.clear();
}

void writeBack(WorldState& s) {
  for (BodyState* b : s.bodies) {
    if (!b->inWorld) continue;
    btRigidBody& body = *b->body;
    // Kinematic bodies follow their nodes, not the other way round, and a sleeping body has not
    // moved.
    if (body.isStaticOrKinematicObject() || !body.isActive()) continue;
    const btTransform& t = body.getWorldTransform();
    if (!finite(t)) {
      if (!b->badPoseLogged)
        log::error("physics: body \"%s\" reached a non-finite pose; put back at its node, at rest",
                   b->node->path().c_str());
      b->badPoseLogged = true;
      body.setLinearVelocity(btVector3(0, 0, 0));
      body.setAngularVelocity(btVector3(0, 0, 0));
      setBodyPose(s, *b, nodePose(*b->node));
      continue;
    }
    b->node->setPositionAndRotation(fromBt(t.getOrigin()), fromBt(t.getRotation()));
    // Setting the node changes its version. Unless the new versions are noted at once, the next
    // push would take the simulation's own move for one made by game code, wake the body and
    // perhaps sweep it again.
    b->seenPose = b->node->poseVersion();
    for (VolumeState* v : b->volumes) v->seenPose = v->node->poseVersion();
    for (VolumeState* v : b->triggers) {
      v->object->setWorldTransform(t * v->local);
      v->object->setInterpolationWorldTransform(t * v->local);
    }
  }
}

// Turns Bullet's contact manifolds into a sorted list of touching pairs and queues an event for
// each key that is not in the list of the step before. Nothing is reported when a pair ends; its
// key just drops out.
void collectPairs(WorldState& s) {
  std::vector<PairEntry>& found = s.found;
  found.clear();
  const std::vector<uint64_t>& before = s.pairs;
  auto wasTouching = [&before](uint64_t key) { return std::binary_search(before.begin(), before.end(), key); };
  int manifolds = s.dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    btPersistentManifold* m = s.dispatcher.getManifoldByIndexInternal(i);
    int points = m->getNumContacts();
    if (points == 0) continue;
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    // With a compound, one manifold may hold points of different child volumes, so each point is
    // looked at. Otherwise the first accepted point speaks for the pair.
    bool perPoint = isCompoundBody(o0) || isCompoundBody(o1);
    for (int j = 0; j < points; ++j) {
      const btManifoldPoint& p = m->getContactPoint(j);
      VolumeState* v0 = volumeOf(o0, p.m_index0);
      VolumeState* v1 = volumeOf(o1, p.m_index1);
      if (!v0 || !v1) continue;
      uint64_t key = pairKey(v0, v1);
      // A point 0.01 away does not begin a pair, but it keeps one that was touching after the last
      // step.
      if (p.getDistance() > kTouchDistance && !wasTouching(key)) continue;
      PairEntry e;
      e.key = key;
      e.a = v0;
      e.b = v1;
      e.point = fromBt(p.getPositionWorldOnB());
      e.normalOnB = fromBt(p.m_normalWorldOnB);
      e.trigger = v0->trigger || v1->trigger;
      found.push_back(e);
      if (!perPoint) break;
    }
  }
  // Sorted keys with the first entry of each; pairs a swept test entered count
  // as touching, so that the overlap the next step finds is not a second enter.
  auto& order = s.order;
  order.clear();
  for (size_t i = 0; i < found.size(); ++i) order.emplace_back(found[i].key, static_cast<uint32_t>(i));
  for (uint64_t key : s.sweptKeys) order.emplace_back(key, UINT32_MAX);
  // Sorting brings equal keys together with the lowest index first, so a real contact comes before
  // the sweep mark of the same key.
  std::sort(order.begin(), order.end());
  std::vector<uint64_t>& now = s.nextPairs;
  now.clear();
  size_t prev = 0;
  for (size_t i = 0; i < order.size(); ++i) {
    uint64_t key = order[i].first;
    // Both lists are sorted, so `prev` only moves forward. With 5 before and 5, 5, 9 now, the
    // second 5 is a repeat, the first is still touching, and only 9 is new.
    if (!now.empty() && now.back() == key) continue;
    now.push_back(key);
    while (prev < before.size() && before[prev] < key) ++prev;
    if (prev < before.size() && before[prev] == key) continue;  // still touching
    if (order[i].second == UINT32_MAX) continue;                // entered by a sweep
    // This pair has a real contact as well, but the sweep has already queued its event.
    if (std::find(s.sweptKeys.begin(), s.sweptKeys.end(), key) != s.sweptKeys.end()) continue;
    const PairEntry& e = found[order[i].second];
    // Contacts need something that moves under physics; triggers meet anything.
    if (!e.trigger && !dynamicBody(e.a->body) && !dynamicBody(e.b->body)) continue;
    PendingEvent ev;
    ev.a = e.a->node;
    ev.b = e.b->node;
    if (e.a->body && e.a->body->node != e.a->node) ev.bodyA = e.a->body->node;
    if (e.b->body && e.b->body->node != e.b->node) ev.bodyB = e.b->body->node;
    ev.trigger = e.trigger;
    ev.point = e.point;
    ev.normalOnB = e.normalOnB;
    ev.relativeVelocity = velocityOf(e.a) - velocityOf(e.b);
    s.events.push_back(ev);
  }
  s.pairs.swap(now);
  // Swept keys count as touching for one step only. If the volumes do not overlap after the next
  // step, the pair ends and a later meeting is reported again.
  s.sweptKeys.clear();
}

void deliver(Scene& scene, WorldState& s) {
  std::vector<PendingEvent> events;
  // Taken out first, so that the loop runs over a list no handler can change by calling back into
  // the world.
  events.swap(s.events);
  for (const PendingEvent& e : events) {
    // Each call re-checks both ends: a handler may destroy either.
    auto send = [&](const Handle<Node>& target, const Handle<Node>& other, bool sideA) {
      Node* t = live(target);
      Node* o = live(other);
      if (!t || !o) return;
      if (e.trigger) {
        scene.deliverTriggerEnter(*t, *o);
      } else {
        Contact c;
        c.other = o;
        c.point = e.point;
        // Each side gets a normal pointing towards itself and its own velocity minus the other's.
        // If a falls at (0, -5, 0) onto still ground, a is told (0, -5, 0) and the ground (0, 5,
        // 0).
        c.normal = sideA ? e.normalOnB : -e.normalOnB;
        c.relativeVelocity = sideA ? e.relativeVelocity : -e.relativeVelocity;
        scene.deliverContactBegin(*t, c);
      }
    };
    // A volume's node hears first, then its body's node if that is another one. `other` names the
    // node of the volume touched, not that of its body.
    send(e.a, e.b, true);
    if (e.bodyA) send(e.bodyA, e.b, true);
    send(e.b, e.a, false);
    if (e.bodyB) send(e.bodyB, e.a, false);
  }
}

}  // namespace

void PhysicsWorld::physicsTick(Scene& scene, float step) {
  WorldState& s = *state_;
  pushPoses(s, collideMasks_, &s.sweeps);
  runSweeps(*this, s);
  // Continuous collision stops fast bodies at solids only: a body about to
  // move further than its size is swept against triggers after the step.
  for (BodyState* b : s.bodies) {
    if (!b->inWorld) continue;
    // At a velocity of 30, a step of 0.02 and a sweepDistance of 0.5, the expected move of 0.6 is
    // swept.
    const btVector3& v = b->body->getLinearVelocity();
    b->preStepVelocity = fromBt(v);
    if (dynamicBody(b) && b->body->isActive() && v.length() * step > b->sweepDistance)
      s.sweeps.push_back({b, b->body->getWorldTransform(), btTransform::getIdentity()});
  }
  // With 0 sub-steps Bullet advances once by exactly `step` and keeps no time account of its own.
  s.world.stepSimulation(step, 0, step);
  // The moves are known only now. This has to come before writeBack, which puts a body with a
  // broken pose back at its node.
  for (Sweep& sw : s.sweeps) sw.to = sw.body->body->getWorldTransform();
  runSweeps(*this, s);
  writeBack(s);
  collectPairs(s);
  // Set before the handlers run, so that their ray casts use the result of this step without
  // pushing poses again.
  s.syncedFrame = scene.time().frame;
  deliver(scene, s);
}

// --- queries ---

namespace {

struct RayCallback : btCollisionWorld::RayResultCallback {
  RayOptions options;
  bool all = false;
  std::vector<RayHit>* hits = nullptr;
  float length = 0;
  btVector3 from, to;
  RayHit best;

  bool volumeAccepted(const VolumeState* v) const {
    if (!v) return false;
    if (v->trigger && !options.hitTriggers) return false;
    return (layerBit(v->node->layer()) & options.layerMask) != 0;
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o->getUserIndex() == kBodyObject) {
      // One accepted solid is enough to test the body; addSingleResult then checks the solid that
      // was really hit.
      for (const VolumeState* v : static_cast<const BodyState*>(o->getUserPointer())->solids)
        if (volumeAccepted(v)) return true;
      return false;
    }
    return o->getUserIndex() == kVolumeObject && volumeAccepted(static_cast<const VolumeState*>(o->getUserPointer()));
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    const btCollisionObject* o = r.m_collisionObject;
    int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    VolumeState* v = volumeOf(o, isCompoundBody(o) ? child : -1);
    if (!volumeAccepted(v)) return m_closestHitFraction;
    if (!all && r.m_hitFraction >= m_closestHitFraction && m_collisionObject) return m_closestHitFraction;
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal : o->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    RayHit hit;
    hit.node = v->node;
    hit.collider = v->collider;
    // The fraction runs from 0 at the origin to 1 at the end of the ray: 0.25 on a ray of length 8
    // is a distance of 2.
    hit.point = fromBt(from.lerp(to, r.m_hitFraction));
    hit.normal = fromBt(n.fuzzyZero() ? n : n.normalized());
    hit.distance = r.m_hitFraction * length;
    m_collisionObject = o;
    if (all) {
      hits->push_back(hit);
      // Returning the unchanged fraction keeps the ray at full length, so hits further off are
      // found too.
      return m_closestHitFraction;
    }
    best = hit;
    // Shortening the ray to this hit lets Bullet pass over what lies beyond it.
    m_closestHitFraction = r.m_hitFraction;
    return r.m_hitFraction;
  }
};

// The direction need not have unit length, as the callers normalise it. A length of zero or less
// gives no hit and, unlike the other refusals, no log line.
bool rayInputOk(Vec3 origin, Vec3 direction, float length) {
  if (!origin.isFinite() || !direction.isFinite() || !std::isfinite(length)) {
    log::warn("physics: ray cast ignored: origin, direction or length is not finite");
    return false;
  }
  if (direction.lengthSquared() < 1e-12f) {
    log::warn("physics: ray cast ignored: the direction is zero");
    return false;
  }
  return length > 0;
}

}  // namespace

std::optional<RayHit> PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float length, RayOptions options) {
  if (!rayInputOk(origin, direction, length)) return std::nullopt;
  // Poses are pushed at most once per frame from here. A node moved after that is met at its old
  // place until syncTransforms is called, a step runs or a new frame begins.
  if (state_->syncedFrame != scene_.time().frame) {
    syncTransforms();
  } else {
    // Volumes added or changed since the last push still have to be built, even though poses are
    // not pushed again.
    flush(*state_, collideMasks_);
  }
  RayCallback cb;
  cb.options = options;
  cb.length = length;
  cb.from = toBt(origin);
  cb.to = toBt(origin + direction.normalized() * length);
  state_->world.rayTest(cb.from, cb.to, cb);
  if (!cb.m_collisionObject) return std::nullopt;
  return cb.best;
}

std::vector<RayHit> PhysicsWorld::raycastAll(Vec3 origin, Vec3 direction, float length, RayOptions options) {
  std::vector<RayHit> hits;
  if (!rayInputOk(origin, direction, length)) return hits;
  if (state_->syncedFrame != scene_.time().frame) {
    syncTransforms();
  } else {
    flush(*state_, collideMasks_);
  }
  RayCallback cb;
  cb.options = options;
  cb.all = true;
  cb.hits = &hits;
  cb.length = length;
  cb.from = toBt(origin);
  cb.to = toBt(origin + direction.normalized() * length);
  state_->world.rayTest(cb.from, cb.to, cb);
  // Bullet reports hits in the order it comes upon them, not by distance.
  std::sort(hits.begin(), hits.end(), [](const RayHit& a, const RayHit& b) { return a.distance < b.distance; });
  return hits;
}

}  // namespace engine
