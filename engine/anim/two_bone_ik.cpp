/*
 * Poses a two-bone chain in two stages. It first measures the present angles at the upper and
 * middle joints and turns both by the difference to the wanted ones, which sets the distance from
 * root to end. It then rotates the upper joint alone to aim the end at the target.
 */
#include "engine/anim/two_bone_ik.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Rounding can push the dot product slightly past 1, where acos would return NaN.
float angleOf(Vec3 u, Vec3 v) { return std::acos(std::clamp(dot(u.normalized(), v.normalized()), -1.0f, 1.0f)); }

// Any unit vector at right angles to `v`.
Vec3 perpendicular(Vec3 v) {
  Vec3 helper = std::fabs(v.y) < 0.9f ? Vec3::up() : Vec3::right();
  return cross(v, helper).normalized();
}

}  // namespace

void solveTwoBoneIk(Node& upper, Node& middle, Node& end, Vec3 target, Vec3 bendHint) {
  Vec3 a = upper.position(), b = middle.position(), c = end.position();
  float lab = distance(a, b), lcb = distance(b, c);
  // A bone without length has no direction, so the pose is left unchanged.
  if (lab < 1e-6f || lcb < 1e-6f || !target.isFinite()) return;
  constexpr float kEps = 1e-4f;
  // Never fully straight: a straight chain has no bend plane to come back from.
  float lat = std::clamp(distance(a, target), kEps, (lab + lcb) * (1 - kEps));

  float acAb0 = angleOf(c - a, b - a);
  float baBc0 = angleOf(a - b, c - b);
  // With both bones and the target distance equal to 1, each cosine is (1 - 1 - 1) / -2 = 0.5, so
  // both angles become 60 degrees.
  float acAb1 = std::acos(std::clamp((lcb * lcb - lab * lab - lat * lat) / (-2 * lab * lat), -1.0f, 1.0f));
  float baBc1 = std::acos(std::clamp((lat * lat - lab * lab - lcb * lcb) / (-2 * lab * lcb), -1.0f, 1.0f));

  Vec3 bendAxis = cross(c - a, b - a);
  if (bendAxis.lengthSquared() < 1e-10f) bendAxis = cross(c - a, bendHint);
  if (bendAxis.lengthSquared() < 1e-10f) bendAxis = perpendicular(c - a);
  bendAxis = bendAxis.normalized();

  Quat upperWorld = upper.rotation(), middleWorld = middle.rotation();
  // The rotations are multiplied on the right of the local ones, so the world axis must first be
  // brought into each joint's own space.
  Quat r0 = Quat::axisAngle(upperWorld.inverse() * bendAxis, (acAb1 - acAb0) * kRadToDeg);
  Quat r1 = Quat::axisAngle(middleWorld.inverse() * bendAxis, (baBc1 - baBc0) * kRadToDeg);
  middle.setLocalRotation((middle.localRotation() * r1).normalized());
  upper.setLocalRotation((upper.localRotation() * r0).normalized());

  // Swing the bent chain so the end points at the target.
  c = end.position();
  Vec3 swingAxis = cross(c - a, target - a);
  if (swingAxis.lengthSquared() > 1e-12f) {
    float swing = angleOf(c - a, target - a);
    Quat r2 = Quat::axisAngle(upper.rotation().inverse() * swingAxis.normalized(), swing * kRadToDeg);
    upper.setLocalRotation((upper.localRotation() * r2).normalized());
  }
}

}  // namespace engine
