/*
 * Makes the rigid body and the four kinds of collision volume known to the global component
 * registry, each under its class name; run it before these names are looked up there.
 */
#include "engine/physics/physics_components.h"

#include "engine/assets/component_registry.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"

namespace engine {

void registerPhysicsComponents() {
  ComponentRegistry& r = ComponentRegistry::global();
  r.add<RigidBody>("RigidBody");
  r.add<BoxCollider>("BoxCollider");
  r.add<SphereCollider>("SphereCollider");
  r.add<CapsuleCollider>("CapsuleCollider");
  r.add<MeshCollider>("MeshCollider");
}

}  // namespace engine
