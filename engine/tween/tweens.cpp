/*
 * Builds ready-made tweens for nodes, renderers and text and hands them to the scene's
 * TweenSystem, which owns their state. The node functions go through nodeTo() or nodeBy() to
 * nodeTween(), which wraps a getter and setter in a track; these and the renderer functions end in
 * detail::make(), where the target is checked and copied into the new state. Without a usable
 * target the result is an empty Tween or TweenSequence and a logged warning.
 */
#include "engine/tween/tweens.h"

#include <cmath>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "engine/render/mesh_renderer.h"
#include "engine/tween/tween_system.h"
#include "engine/tween/tween_timeline.h"

namespace engine {

TweenTarget::TweenTarget(Node* node) {
  if (!node) return;
  scene_ = node->scene();
  id_ = node->objectId();
  node_ = node;
  isNode_ = true;
}

TweenTarget::TweenTarget(Component* component) {
  if (!component) return;
  node_ = &component->node();
  component_ = component;
  scene_ = node_->scene();
  id_ = component->objectId();
}

namespace tween {
namespace {

TweenSystem* systemFor(Scene& scene) {
  TweenSystem* system = TweenSystem::of(scene);
  // Creating a tween cannot go on without the system, so its absence is a set-up error here;
  // kill() and killAll() just return 0.
  AA_ASSERT(system, "tweens need a TweenSystem in the scene: call scene.addSystem<TweenSystem>() at start-up");
  return system;
}

bool usable(const TweenTarget& target, const char* what) {
  if (target.scene()) return true;
  log::warn("%s: the target is missing or outside any scene; the tween does nothing", what);
  return false;
}

template <class T, class Get, class Set>
Tween nodeTween(Node* node, typename ValueTrack<T, Get, Set>::Mode mode, Get get, Set set, T end, float duration,
                const char* what) {
  using Track = ValueTrack<T, Get, Set>;
  if (!node) {
    usable(TweenTarget(nullptr), what);
    return {};
  }
  // The getter and setter hold a raw node pointer. They can use it because the same node is the
  // tween's target, and the system checks that the target lives before it renders. T{} only fills
  // the start until begin() reads the real one.
  return detail::make(TweenTarget(node), std::make_unique<Track>(mode, std::move(get), std::move(set), T{}, end),
                      duration, what);
}

template <class T, class Get, class Set>
Tween nodeTo(Node* node, Get get, Set set, T end, float duration, const char* what) {
  return nodeTween<T>(node, ValueTrack<T, Get, Set>::Mode::To, get, set, end, duration, what);
}

template <class T, class Get, class Set>
Tween nodeBy(Node* node, Get get, Set set, T change, float duration, const char* what) {
  return nodeTween<T>(node, ValueTrack<T, Get, Set>::Mode::By, get, set, change, duration, what);
}

}  // namespace

namespace detail {

Tween make(const TweenTarget& target, std::unique_ptr<TweenTrack> track, float duration, const char* what) {
  // Has to come first: the scene is dereferenced below, and color() and fade() pass a null track
  // along with a null target.
  if (!usable(target, what)) return {};
  if (!std::isfinite(duration) || duration < 0) {
    log::warn("%s: duration %g is not a length of time; it lands at once", what, static_cast<double>(duration));
    duration = 0;
  }
  Scene& scene = *target.scene();
  auto state = std::make_unique<PropertyTween>(std::move(track), duration);
  state->target = target.id();
  state->targetNode = target.node();
  state->targetComponent = target.component();
  // Stamped with the current frame, the tween waits for a later one, which leaves the caller time
  // to change its settings.
  return Tween(systemFor(scene)->add(std::move(state), scene.time().frame));
}

}  // namespace detail

Tween text(TweenTarget target, std::function<std::string()> getter, std::function<void(const std::string&)> setter,
           std::string to, float duration) {
  // Qualified because the parameter named "to" hides the function template.
  return tween::to<std::string>(target, std::move(getter), std::move(setter), std::move(to), duration);
}

Tween move(Node* node, Vec3 to, float duration) {
  // Getter and setter have to use the same space, world here and local in moveLocal(), or the
  // blend would run between unrelated values.
  return nodeTo(node, [node] { return node->position(); }, [node](Vec3 p) { node->setPosition(p); }, to, duration,
                "tween::move");
}

Tween moveLocal(Node* node, Vec3 to, float duration) {
  return nodeTo(node, [node] { return node->localPosition(); }, [node](Vec3 p) { node->setLocalPosition(p); }, to,
                duration, "tween::moveLocal");
}

Tween moveBy(Node* node, Vec3 change, float duration) {
  // The end is worked out when the tween starts, not here: from x = 2 a change of 3 ends at 5, and
  // an incremental second play runs from 5 to 8.
  return nodeBy(node, [node] { return node->position(); }, [node](Vec3 p) { node->setPosition(p); }, change,
                duration, "tween::moveBy");
}

Tween moveLocalBy(Node* node, Vec3 change, float duration) {
  return nodeBy(node, [node] { return node->localPosition(); }, [node](Vec3 p) { node->setLocalPosition(p); },
                change, duration, "tween::moveLocalBy");
}

Tween rotate(Node* node, Quat to, float duration) {
  // Blended as quaternions by the shortest path, so a turn of 270 degrees about one axis is shown
  // as 90 the other way.
  return nodeTo(node, [node] { return node->rotation(); }, [node](Quat q) { node->setRotation(q); }, to, duration,
                "tween::rotate");
}

Tween rotate(Node* node, Vec3 eulerDegrees, float duration) { return rotate(node, Quat::euler(eulerDegrees), duration); }

Tween rotateLocal(Node* node, Quat to, float duration) {
  return nodeTo(node, [node] { return node->localRotation(); }, [node](Quat q) { node->setLocalRotation(q); }, to,
                duration, "tween::rotateLocal");
}

Tween rotateLocal(Node* node, Vec3 eulerDegrees, float duration) {
  return rotateLocal(node, Quat::euler(eulerDegrees), duration);
}

Tween rotateBy(Node* node, Vec3 eulerDegrees, float duration) {
  // Works on Euler angles because Vec3 tracks blend per component and keep whole turns: from 10
  // degrees a change of 360 runs to 370, where a quaternion would see no movement.
  // TweenValue<Quat> also has no add(), which Mode::By needs.
  return nodeBy(node, [node] { return node->eulerAngles(); }, [node](Vec3 e) { node->setEulerAngles(e); },
                eulerDegrees, duration, "tween::rotateBy");
}

Tween rotateLocalBy(Node* node, Vec3 eulerDegrees, float duration) {
  return nodeBy(node, [node] { return node->localEulerAngles(); }, [node](Vec3 e) { node->setLocalEulerAngles(e); },
                eulerDegrees, duration, "tween::rotateLocalBy");
}

Tween scale(Node* node, Vec3 to, float duration) {
  return nodeTo(node, [node] { return node->localScale(); }, [node](Vec3 s) { node->setLocalScale(s); }, to,
                duration, "tween::scale");
}

Tween scale(Node* node, float uniform, float duration) { return scale(node, Vec3{uniform, uniform, uniform}, duration); }

Tween color(MeshRenderer* renderer, Rgba to, float duration) {
  using Track = detail::FunctionTrack<Rgba>;
  if (!renderer) return detail::make(nullptr, nullptr, duration, "tween::color");
  auto track = std::make_unique<Track>(
      Track::Mode::To, [renderer] { return renderer->material().color; },
      [renderer](const Rgba& c) { renderer->material().color = c; }, Rgba{}, to);
  return detail::make(renderer, std::move(track), duration, "tween::color");
}

Tween fade(MeshRenderer* renderer, float alpha, float duration) {
  using Track = detail::FunctionTrack<float>;
  if (!renderer) return detail::make(nullptr, nullptr, duration, "tween::fade");
  // Writes alpha alone, while color() writes all four channels: when both run on one renderer, the
  // one advanced later in the frame sets the alpha.
  auto track = std::make_unique<Track>(
      Track::Mode::To, [renderer] { return renderer->material().color.a; },
      [renderer](const float& a) { renderer->material().color.a = a; }, 0.0f, alpha);
  return detail::make(renderer, std::move(track), duration, "tween::fade");
}

TweenSequence sequence(TweenTarget owner) {
  if (!usable(owner, "tween::sequence")) return {};
  Scene& scene = *owner.scene();
  auto state = std::make_unique<TimelineTween>();
  state->target = owner.id();
  state->targetNode = owner.node();
  state->targetComponent = owner.component();
  return TweenSequence(systemFor(scene)->add(std::move(state), scene.time().frame));
}

TweenSequence sequence(Scene& scene) {
  // No target is set, so kill() by target reaches this sequence only through the tweens placed in
  // it.
  return TweenSequence(systemFor(scene)->add(std::make_unique<TimelineTween>(), scene.time().frame));
}

int kill(TweenTarget target, bool complete) {
  if (!target.scene()) return 0;
  TweenSystem* system = TweenSystem::of(*target.scene());
  if (!system) return 0;
  // A node also covers the tweens on its components; a component is matched by its own id alone.
  return target.isNode() ? system->kill(*target.node(), complete) : system->kill(target.id(), complete);
}

int killAll(Scene& scene, bool complete) {
  TweenSystem* system = TweenSystem::of(scene);
  return system ? system->killAll(complete) : 0;
}

}  // namespace tween
}  // namespace engine
