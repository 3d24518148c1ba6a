// getComponent remembers dynamic_cast's answer per concrete class: it must
// give what dynamic_cast gives for every kind of class a node may hold (the
// class itself, a base, a second base at an offset, an unrelated one), and
// stay right when many classes share the remembered slots.
#include <gtest/gtest.h>

#include <utility>

#include "engine/core/scene.h"

using namespace engine;

namespace {

class Base : public Component {};
class Derived : public Base {};
struct Listener {
  virtual ~Listener() = default;
  int heard = 0;
};
// Listener lies behind Component's members: the cast moves the pointer.
class Handler : public Component, public Listener {};
class Other : public Component {};

template <int N>
class Many : public Component {};

template <class T>
void expectAsDynamicCast(const Node& node, const char* what) {
  T* expected = nullptr;
  for (const auto& c : node.components())
    if ((expected = dynamic_cast<T*>(c.get()))) break;
  for (int asked = 0; asked < 3; ++asked) EXPECT_EQ(node.getComponent<T>(), expected) << what << " ask " << asked;
}

TEST(ComponentCastTest, AnswersAsDynamicCastForEveryKindOfClass) {
  Scene scene;
  Node* a = scene.createNode("A");
  a->addComponent<Other>();
  a->addComponent<Derived>();
  Node* b = scene.createNode("B");
  b->addComponent<Handler>();
  Node* empty = scene.createNode("Empty");
  for (const Node* n : {a, b, empty}) {
    expectAsDynamicCast<Base>(*n, "a base");
    expectAsDynamicCast<Derived>(*n, "the class itself");
    expectAsDynamicCast<Listener>(*n, "a second base");
    expectAsDynamicCast<Handler>(*n, "a class with two bases");
    expectAsDynamicCast<Other>(*n, "an unrelated class");
  }
  Listener* listener = b->getComponent<Listener>();
  ASSERT_NE(listener, nullptr);
  listener->heard = 7;
  EXPECT_EQ(b->getComponent<Handler>()->heard, 7);
  EXPECT_EQ(a->getComponents<Base>().size(), 1u);
  EXPECT_EQ(scene.roots()[0]->getComponentsInChildren<Component>().size(), 2u);
}

template <int... N>
void addMany(Node& node, std::integer_sequence<int, N...>) {
  (node.addComponent<Many<N>>(), ...);
}

template <int N>
void askOne(const Node& node) {
  constexpr int kNext = (N + 1) % 48;
  EXPECT_EQ(node.getComponent<Many<N>>(), node.components()[N].get()) << N;
  EXPECT_EQ(node.getComponent<Many<kNext>>(), node.components()[kNext].get()) << N;
}

template <int... N>
void askMany(const Node& node, std::integer_sequence<int, N...>) {
  // More classes than remembered slots, asked in turn: each answer still right.
  for (int round = 0; round < 2; ++round) {
    (askOne<N>(node), ...);
    EXPECT_EQ(node.getComponent<Base>(), nullptr);
  }
}

TEST(ComponentCastTest, StaysRightWhenManyClassesShareTheRememberedSlots) {
  Scene scene;
  Node* node = scene.createNode("Many");
  addMany(*node, std::make_integer_sequence<int, 48>{});
  askMany(*node, std::make_integer_sequence<int, 48>{});
}

}  // namespace
