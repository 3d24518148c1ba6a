// An animation state machine as data: integer parameters, states that play
// clips, transitions on parameter conditions, and an entry state. Loaded from
// JSON ("Animations/Character" is assets/Animations/Character.json):
//
//   {"parameters": {"AnimState": 0}, "entry": "Idle", "fade": 0.15,
//    "states": [{"name": "Idle", "clip": "Animations/Idle"},
//               {"name": "Throw", "clip": "Animations/Throw", "speed": 1.2, "next": "Idle"}],
//    "transitions": [{"from": "any", "to": "Run", "when": [["AnimState", "==", 1]], "fade": 0.1}]}
//
// "from" is "any", a state or a list of states. A transition from "any"
// never fires into the state already playing, so a
// state played by name is not restarted when the parameter catches up. A
// state with "next" moves there when its (non-looping) clip has played out.
// The controller also lists every node path its clips animate, so each
// animator binds its nodes once.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/anim/animation_clip.h"
#include "engine/assets/resources.h"

namespace engine {

class AnimatorController {
 public:
  struct Condition {
    enum class Op { Equal, NotEqual, Greater, Less, GreaterOrEqual, LessOrEqual };
    int parameter = 0;  // index into parameters
    Op op = Op::Equal;
    int32_t value = 0;
    bool holds(int32_t actual) const;
  };
  struct Transition {
    int from = -1;  // state index; -1 means any state
    int to = 0;
    std::vector<Condition> conditions;
    float fade = 0;
  };
  struct State {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;  // nullptr: holds the rest pose
    float speed = 1;
    int next = -1;  // state to move to when the clip has played out
    float nextFade = 0;
    // For each track of the clip, the index of its node in bonePaths.
    std::vector<uint16_t> trackBones;
  };
  // Which channels any clip animates on a node, so untouched ones stay the game's.
  enum Channel : uint8_t { kPosition = 1, kRotation = 2, kScale = 4 };

  std::vector<std::string> parameterNames;
  std::vector<int32_t> parameterDefaults;
  std::vector<State> states;
  std::vector<Transition> transitions;
  int entry = 0;
  std::vector<std::string> bonePaths;
  std::vector<uint8_t> boneChannels;

  int findState(std::string_view name) const;
  int findParameter(std::string_view name) const;

  // Parses controller text, loading its clips through `resources`. nullptr on
  // failure, with a message naming the file (and the clip file, if a clip is
  // at fault) logged and stored in `error` when given.
  static std::shared_ptr<AnimatorController> parse(std::string_view text, std::string file, Resources& resources,
                                                   std::string* error = nullptr);
  static std::shared_ptr<AnimatorController> fromJson(const nlohmann::json& json, std::string file,
                                                      Resources& resources, std::string* error = nullptr);
  // Fills bonePaths, boneChannels and each state's trackBones from the clips.
  void bind();
};

// The controller at a resource path, cached; nullptr if missing or broken.
std::shared_ptr<const AnimatorController> loadAnimatorController(std::string_view path,
                                                                 Resources& resources = Resources::shared());

}  // namespace engine
