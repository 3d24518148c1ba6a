// Making tweens. Everything the game animates goes through these:
//
//   tween::move(coin, target, 0.5f).ease(Ease::InOutQuad);
//   tween::rotate(door, Vec3{0, 90, 0}, 0.3f);             // shortest path
//   tween::rotateLocalBy(wheel, {0, 720, 0}, 2.0f);         // two whole turns
//   tween::to<float>(image, getFill, setFill, 1.0f, 0.5f);  // any value by getter and setter
//   tween::sequence(coin).append(...).appendInterval(0.2f).append(...);
//
// Every tween works on a target, a node or a component: it stops quietly when
// the target is destroyed, and tween::kill(target) stops it. Start values are
// read when the tween first advances past its delay (the next frame at the
// earliest); "by" tweens add their change to that start. Default ease: OutQuad;
// sequences play their timeline linearly. A zero duration lands on the end
// value at the tween's first advance. The scene needs a TweenSystem
// (scene.addSystem<TweenSystem>()). A null target, or one outside any scene,
// gives an inert tween and a warning.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_track.h"

namespace engine {

class Component;
class MeshRenderer;
class Node;
class Scene;

// The object a tween works on.
class TweenTarget {
 public:
  TweenTarget(std::nullptr_t) {}
  TweenTarget(Node* node);
  TweenTarget(Component* component);
  template <class T>
  TweenTarget(const Handle<T>& handle) : TweenTarget(handle.get()) {}

  // nullptr for no target or a prototype (an object outside any scene).
  Scene* scene() const { return scene_; }
  ObjectId id() const { return id_; }
  Node* node() const { return node_; }  // the target's node
  Component* component() const { return component_; }
  bool isNode() const { return isNode_; }

 private:
  Scene* scene_ = nullptr;
  ObjectId id_;
  Node* node_ = nullptr;
  Component* component_ = nullptr;
  bool isNode_ = false;
};

namespace tween {

namespace detail {
Tween make(const TweenTarget& target, std::unique_ptr<TweenTrack> track, float duration, const char* what);

template <class T>
using Getter = std::type_identity_t<std::function<T()>>;
template <class T>
using Setter = std::type_identity_t<std::function<void(const T&)>>;
template <class T>
using FunctionTrack = ValueTrack<T, std::function<T()>, std::function<void(const T&)>>;
}  // namespace detail

// --- any value, through a getter and a setter (float, Vec2, Vec3, Rgba, Quat, std::string) ---
template <class T>
Tween to(TweenTarget target, detail::Getter<T> getter, detail::Setter<T> setter, T end, float duration) {
  using Track = detail::FunctionTrack<T>;
  auto track = std::make_unique<Track>(Track::Mode::To, std::move(getter), std::move(setter), T{}, std::move(end));
  return detail::make(target, std::move(track), duration, "tween::to");
}
// From the start read by `getter` to that start plus `change`.
template <class T>
Tween by(TweenTarget target, detail::Getter<T> getter, detail::Setter<T> setter, T change, float duration) {
  static_assert(requires(T v) { TweenValue<T>::add(v, v); },
                "tween::by needs a kind of value that adds up; for turns use rotateBy");
  using Track = detail::FunctionTrack<T>;
  auto track = std::make_unique<Track>(Track::Mode::By, std::move(getter), std::move(setter), T{}, std::move(change));
  return detail::make(target, std::move(track), duration, "tween::by");
}
template <class T>
Tween fromTo(TweenTarget target, detail::Setter<T> setter, T from, T to, float duration) {
  using Track = detail::FunctionTrack<T>;
  auto track = std::make_unique<Track>(Track::Mode::FromTo, nullptr, std::move(setter), std::move(from), std::move(to));
  return detail::make(target, std::move(track), duration, "tween::fromTo");
}

// --- text: the end text replaces the start text from the left, rich-text tags kept whole ---
Tween text(TweenTarget target, std::function<std::string()> getter, std::function<void(const std::string&)> setter,
           std::string to, float duration);

// --- position ---
Tween move(Node* node, Vec3 to, float duration);        // world position
Tween moveLocal(Node* node, Vec3 to, float duration);   // local position
Tween moveBy(Node* node, Vec3 change, float duration);  // world position, relative to the start
Tween moveLocalBy(Node* node, Vec3 change, float duration);

// --- rotation: to a rotation along the shortest path ---
Tween rotate(Node* node, Quat to, float duration);
Tween rotate(Node* node, Vec3 eulerDegrees, float duration);
Tween rotateLocal(Node* node, Quat to, float duration);
Tween rotateLocal(Node* node, Vec3 eulerDegrees, float duration);
// By Euler angles added to the start's, turning the whole way (720 about y is
// two full turns; past 180 it does not take the short way back).
Tween rotateBy(Node* node, Vec3 eulerDegrees, float duration);
Tween rotateLocalBy(Node* node, Vec3 eulerDegrees, float duration);

// --- scale (local) ---
Tween scale(Node* node, Vec3 to, float duration);
Tween scale(Node* node, float uniform, float duration);

// --- material of a mesh renderer (written through material(): the renderer gets its own copy) ---
Tween color(MeshRenderer* renderer, Rgba to, float duration);
Tween fade(MeshRenderer* renderer, float alpha, float duration);

// --- sequences ---
// A sequence with an owner stops quietly when the owner is destroyed, and
// tween::kill(owner) stops it.
TweenSequence sequence(TweenTarget owner);
TweenSequence sequence(Scene& scene);

// --- stopping ---
// Stops the tweens on the target (a node: also those on its components) and
// the sequences holding one; with `complete` each lands on its end first.
// Returns how many were stopped.
int kill(TweenTarget target, bool complete = false);
int killAll(Scene& scene, bool complete = false);

}  // namespace tween
}  // namespace engine
