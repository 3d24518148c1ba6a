// What a tween changes: a value read once when the tween starts and written
// every time it advances. TweenValue<T> says how a kind of value blends; a
// track pairs it with the getter and setter of one property.
#pragma once

#include <cmath>
#include <string>
#include <utility>

#include "engine/core/math.h"
#include "engine/tween/text_interpolation.h"

namespace engine {

// mix(a, b, k): a at k = 0 and b at k = 1, exactly; k may overshoot [0, 1].
// offset(v, from, to, n): v moved n times the change from `from` to `to`
// (incremental loops). add(a, b): a moved by b (relative tweens), where it means something.
template <class T>
struct TweenValue;

template <>
struct TweenValue<float> {
  static float mix(float a, float b, float k) { return a * (1 - k) + b * k; }
  static float offset(float v, float from, float to, float n) { return v + (to - from) * n; }
  static float add(float a, float b) { return a + b; }
};

template <>
struct TweenValue<Vec2> {
  static Vec2 mix(Vec2 a, Vec2 b, float k) { return {TweenValue<float>::mix(a.x, b.x, k), TweenValue<float>::mix(a.y, b.y, k)}; }
  static Vec2 offset(Vec2 v, Vec2 from, Vec2 to, float n) { return v + (to - from) * n; }
  static Vec2 add(Vec2 a, Vec2 b) { return a + b; }
};

template <>
struct TweenValue<Vec3> {
  static Vec3 mix(Vec3 a, Vec3 b, float k) {
    return {TweenValue<float>::mix(a.x, b.x, k), TweenValue<float>::mix(a.y, b.y, k), TweenValue<float>::mix(a.z, b.z, k)};
  }
  static Vec3 offset(Vec3 v, Vec3 from, Vec3 to, float n) { return v + (to - from) * n; }
  static Vec3 add(Vec3 a, Vec3 b) { return a + b; }
};

template <>
struct TweenValue<Rgba> {
  static Rgba mix(Rgba a, Rgba b, float k) {
    using F = TweenValue<float>;
    return {F::mix(a.r, b.r, k), F::mix(a.g, b.g, k), F::mix(a.b, b.b, k), F::mix(a.a, b.a, k)};
  }
  static Rgba offset(Rgba v, Rgba from, Rgba to, float n) {
    return {v.r + (to.r - from.r) * n, v.g + (to.g - from.g) * n, v.b + (to.b - from.b) * n, v.a + (to.a - from.a) * n};
  }
  static Rgba add(Rgba a, Rgba b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
};

// Rotations take the shortest path; the end is returned as given at k = 1.
template <>
struct TweenValue<Quat> {
  static Quat mix(Quat a, Quat b, float k) { return k == 0 ? a : k == 1 ? b : slerp(a, b, k); }
  static Quat offset(Quat v, Quat from, Quat to, float n) {
    Quat delta = (to * from.inverse()).normalized();
    if (delta.w < 0) delta = {-delta.x, -delta.y, -delta.z, -delta.w};
    float half = std::acos(std::fmin(1.0f, delta.w));
    float s = std::sin(half);
    if (s < 1e-6f) return v;
    Vec3 axis{delta.x / s, delta.y / s, delta.z / s};
    return (Quat::axisAngle(axis, 2 * half * kRadToDeg * n) * v).normalized();
  }
};

template <>
struct TweenValue<std::string> {
  static std::string mix(const std::string& a, const std::string& b, float k) { return interpolateText(a, b, k); }
  static std::string offset(const std::string& v, const std::string&, const std::string&, float) { return v; }
};

class TweenTrack {
 public:
  virtual ~TweenTrack() = default;
  // Reads the start value; the tween is starting.
  virtual void begin() = 0;
  // Writes the value at eased progress k, shifted by `cycles` whole plays.
  virtual void apply(float k, float cycles) = 0;
};

// A track over getter and setter functors. Three forms: to an end value (start
// read from the getter), by a change (end = start + change), and from-to (no getter).
template <class T, class Get, class Set>
class ValueTrack final : public TweenTrack {
 public:
  enum class Mode { To, By, FromTo };

  ValueTrack(Mode mode, Get get, Set set, T start, T end)
      : mode_(mode), get_(std::move(get)), set_(std::move(set)), start_(std::move(start)), end_(std::move(end)) {}

  void begin() override {
    if (mode_ == Mode::FromTo) return;
    start_ = get_();
    if constexpr (requires { TweenValue<T>::add(start_, end_); }) {
      if (mode_ == Mode::By) end_ = TweenValue<T>::add(start_, end_);
    }
  }
  void apply(float k, float cycles) override {
    T v = TweenValue<T>::mix(start_, end_, k);
    if (cycles != 0) v = TweenValue<T>::offset(v, start_, end_, cycles);
    set_(v);
  }

 private:
  Mode mode_;
  Get get_;
  Set set_;
  T start_;
  T end_;  // Mode::By: the change, until begin() turns it into the end
};

}  // namespace engine
