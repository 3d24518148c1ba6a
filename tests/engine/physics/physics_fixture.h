// Shared set-up for the physics tests: a scene with physics, volumes built in
// code, and a component that records the events it receives.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"

namespace physics_test {

using namespace engine;

class EventLog : public Component {
 public:
  std::vector<std::string> triggers;  // names of the others, in order
  std::vector<std::string> contacts;
  std::vector<Contact> contactData;
  std::function<void(Node&)> onTrigger;
  std::function<void()> onAny;

 protected:
  void onTriggerEnter(Node& other) override {
    triggers.push_back(other.name());
    if (onTrigger) onTrigger(other);
    if (onAny) onAny();
  }
  void onContactBegin(const Contact& c) override {
    contacts.push_back(c.other->name());
    contactData.push_back(c);
    if (onAny) onAny();
  }
};

class PhysicsTest : public ::testing::Test {
 protected:
  PhysicsTest() : world(PhysicsWorld::install(scene)) {}

  // A static box volume.
  Node* box(const std::string& name, Vec3 position, Vec3 size, bool trigger = false) {
    Node* n = scene.createNode(name);
    n->setPosition(position);
    auto* c = n->addComponent<BoxCollider>();
    c->setSize(size);
    c->setTrigger(trigger);
    n->addComponent<EventLog>();
    return n;
  }
  // A dynamic ball without gravity.
  Node* ball(const std::string& name, Vec3 position, Vec3 velocity, float radius = 0.25f) {
    Node* n = scene.createNode(name);
    n->setPosition(position);
    auto* rb = n->addComponent<RigidBody>();
    rb->setUseGravity(false);
    n->addComponent<SphereCollider>()->setRadius(radius);
    rb->setVelocity(velocity);
    n->addComponent<EventLog>();
    return n;
  }
  static EventLog& log(Node* n) { return *n->getComponent<EventLog>(); }
  void run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / 0.02f + 0.5f); ++i) scene.step(0.02f);
  }

  Scene scene;
  PhysicsWorld& world;
};

using Names = std::vector<std::string>;

}  // namespace physics_test
