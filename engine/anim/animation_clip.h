// A keyframed animation clip: per node path (relative to the animated object,
// "Hips/Spine/Head"), keys of local position, rotation and scale. Positions
// and scales interpolate linearly, rotations by slerp. Loaded from JSON:
//
//   {"length": 0.6, "loop": true, "tracks": [
//     {"path": "Hips", "position": [[0, 0, 0.93, 0], [0.3, 0, 0.97, 0]]},
//     {"path": "Hips/LeftUpperLeg", "rotation": [[0, -35, 0, 0], [0.3, 30, 0, 0]]}]}
//
// Each key is [time, x, y, z]; rotations are Euler degrees (z, then x, then y).
// Resource path "Animations/Run" is assets/Animations/Run.json.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/assets/resources.h"
#include "engine/core/math.h"

namespace engine {

struct AnimationTrack {
  struct VecKey {
    float time;
    Vec3 value;
  };
  struct RotKey {
    float time;
    Quat value;
  };
  std::string path;
  std::vector<VecKey> position;
  std::vector<RotKey> rotation;
  std::vector<VecKey> scale;

  static Vec3 sample(const std::vector<VecKey>& keys, float time);
  static Quat sample(const std::vector<RotKey>& keys, float time);
};

class AnimationClip {
 public:
  std::string name;
  float length = 0;  // seconds; at least the last key's time
  bool loop = false;
  std::vector<AnimationTrack> tracks;

  // Time inside the clip for a playing time: wrapped when looping, else held at the end.
  float wrap(float time) const;

  // Parses clip text; `file` names it in errors. nullptr on failure, with the
  // message logged and stored in `error` when given.
  static std::shared_ptr<AnimationClip> parse(std::string_view text, std::string file, std::string* error = nullptr);
  static std::shared_ptr<AnimationClip> fromJson(const nlohmann::json& json, std::string file,
                                                 std::string* error = nullptr);
};

// The clip at a resource path, cached; nullptr if missing or broken.
std::shared_ptr<const AnimationClip> loadAnimationClip(std::string_view path, Resources& resources = Resources::shared());

}  // namespace engine
