// Registers the physics components under their template names: RigidBody,
// BoxCollider, SphereCollider, CapsuleCollider, MeshCollider.
#pragma once

namespace engine {

void registerPhysicsComponents();

}  // namespace engine
