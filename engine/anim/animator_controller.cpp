/*
 * Reads animator controllers from JSON and prepares them for playback. A ControllerReader checks
 * the file from parameters to states to transitions, turning each name into an index, so that the
 * animator looks up no names while it evaluates transitions. bind() then gathers the node paths of
 * all clips into one shared list and notes for each track its place in it. Any error drops the
 * whole controller: the message is logged and the caller gets nullptr. Loading a controller also
 * loads its clips through the same Resources.
 */
#include "engine/anim/animator_controller.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/assets/json_text.h"
#include "engine/core/log.h"

namespace engine {
namespace {

using Json = nlohmann::json;

class ControllerReader {
 public:
  // Only a reference to `resources` is kept, so it must outlive the reader.
  ControllerReader(std::string file, Resources& resources) : file_(std::move(file)), resources_(resources) {}

  std::shared_ptr<AnimatorController> read(const Json& json) {
    if (!json.is_object()) return fail("", "a controller must be a JSON object");
    for (const auto& [key, value] : json.items())
      if (key != "parameters" && key != "entry" && key != "fade" && key != "states" && key != "transitions")
        return fail("", "unknown member \"" + key + "\"");
    auto c = std::make_shared<AnimatorController>();
    // Used by each transition without "fade" and each state without "nextFade". It is read before
    // both, so the place of "fade" in the file does not matter.
    float defaultFade = 0.15f;
    if (json.contains("fade")) {
      if (!readSeconds(json["fade"], defaultFade)) return fail("", "\"fade\" must be a number of seconds");
    }

    if (json.contains("parameters")) {
      const Json& params = json["parameters"];
      if (!params.is_object()) return fail("parameters", "must map names to integer start values");
      for (const auto& [name, value] : params.items()) {
        if (!value.is_number_integer()) return fail("parameters: \"" + name + "\"", "must be an integer");
        // Names and defaults are parallel lists: a parameter's index serves both, and also the
        // animator's current values.
        c->parameterNames.push_back(name);
        c->parameterDefaults.push_back(value.get<int32_t>());
      }
    }

    if (!json.contains("states") || !json["states"].is_array() || json["states"].empty())
      return fail("", "\"states\" must be a non-empty array");
    const Json& states = json["states"];
    for (size_t i = 0; i < states.size(); ++i) {
      const Json& s = states[i];
      std::string where = "state " + std::to_string(i);
      if (!s.is_object() || !s.contains("name") || !s["name"].is_string())
        return fail(where, "each state needs a \"name\"");
      AnimatorController::State state;
      state.name = s["name"].get<std::string>();
      where = "state \"" + state.name + "\"";
      // Names must be unique because findState() returns the first match, which would leave a
      // second state of that name out of reach.
      if (c->findState(state.name) >= 0) return fail(where, "is named twice");
      for (const auto& [key, value] : s.items())
        if (key != "name" && key != "clip" && key != "speed" && key != "next" && key != "nextFade")
          return fail(where, "unknown member \"" + key + "\"");
      // A state may have no clip, or null, and then shows the rest pose. A clip that is named but
      // does not load fails the whole controller.
      if (s.contains("clip") && !s["clip"].is_null()) {
        if (!s["clip"].is_string()) return fail(where, "\"clip\" must be a resource path");
        std::string path = s["clip"].get<std::string>();
        state.clip = loadAnimationClip(path, resources_);
        if (!state.clip) return fail(where, "clip \"" + path + "\" could not be loaded");
      }
      if (s.contains("speed") && (!s["speed"].is_number())) return fail(where, "\"speed\" must be a number");
      if (s.contains("speed")) state.speed = s["speed"].get<float>();
      state.nextFade = defaultFade;
      if (s.contains("nextFade") && !readSeconds(s["nextFade"], state.nextFade))
        return fail(where, "\"nextFade\" must be a number of seconds");
      c->states.push_back(std::move(state));
    }
    // "next" may name a state further down the list.
    for (size_t i = 0; i < states.size(); ++i) {
      // Every JSON state added exactly one entry above, so index i means the same state in both
      // lists.
      if (!states[i].contains("next")) continue;
      std::string where = "state \"" + c->states[i].name + "\"";
      const Json& next = states[i]["next"];
      // A value that is not a string takes the same path as an unknown name, through -1.
      int index = next.is_string() ? c->findState(next.get<std::string>()) : -1;
      if (index < 0) return fail(where, "\"next\" must name a state");
      c->states[i].next = index;
    }

    // The first state is the entry unless the file names another; the list was checked to be
    // non-empty.
    c->entry = 0;
    if (json.contains("entry")) {
      int index = json["entry"].is_string() ? c->findState(json["entry"].get<std::string>()) : -1;
      if (index < 0) return fail("entry", "must name a state");
      c->entry = index;
    }

    if (json.contains("transitions")) {
      const Json& list = json["transitions"];
      if (!list.is_array()) return fail("", "\"transitions\" must be an array");
      for (size_t i = 0; i < list.size(); ++i) {
        const Json& t = list[i];
        std::string where = "transition " + std::to_string(i);
        if (!t.is_object()) return fail(where, "must be an object");
        for (const auto& [key, value] : t.items())
          if (key != "from" && key != "to" && key != "when" && key != "fade")
            return fail(where, "unknown member \"" + key + "\"");
        AnimatorController::Transition tr;
        // "from": "any", a state name, or a list of state names.
        std::vector<int> froms;
        // A null pointer stands for a missing "from", which ends up at the empty check below
        // together with wrong types and empty lists.
        const Json* from = t.contains("from") ? &t["from"] : nullptr;
        if (from && from->is_string() && from->get<std::string>() == "any") {
          // -1 is the mark evaluateTransitions() reads as "any state but the target".
          froms.push_back(-1);
        } else if (from && (from->is_string() || from->is_array())) {
          // A single name is wrapped in an array so that one loop handles both forms. Inside a
          // list "any" has no special meaning and is looked up as a state name.
          for (const Json& name : from->is_array() ? *from : Json::array({*from})) {
            int index = name.is_string() ? c->findState(name.get<std::string>()) : -1;
            if (index < 0) return fail(where, "\"from\" must name states or be \"any\"");
            froms.push_back(index);
          }
        }
        if (froms.empty()) return fail(where, "\"from\" must name states or be \"any\"");
        tr.to = t.contains("to") && t["to"].is_string() ? c->findState(t["to"].get<std::string>()) : -1;
        if (tr.to < 0) return fail(where, "\"to\" must name a state");
        tr.fade = defaultFade;
        if (t.contains("fade") && !readSeconds(t["fade"], tr.fade)) return fail(where, "\"fade\" must be a number of seconds");
        // Without "when" the condition list stays empty, and the transition holds as soon as its
        // source state is current.
        if (t.contains("when")) {
          const Json& when = t["when"];
          if (!when.is_array()) return fail(where, "\"when\" must be a list of [parameter, op, value]");
          for (const Json& cond : when) {
            AnimatorController::Condition condition;
            // Conditions are combined with "and"; to get "or", list several transitions with the
            // same target.
            if (!readCondition(*c, cond, condition))
              return fail(where, "condition " + jsonExcerpt(cond) +
                                     " must be [declared parameter, \"==\" | \"!=\" | \">\" | \"<\" | \">=\" | \"<=\", integer]");
            tr.conditions.push_back(condition);
          }
        }
        // One transition is stored per source state: "from" ["Idle", "Run"] becomes two entries
        // with the same target, conditions and fade. They stay next to each other in file order,
        // which matters because the first one that holds wins. The loop copies for all but the
        // last source, and the original serves for that one.
        for (size_t k = 0; k + 1 < froms.size(); ++k) {
          AnimatorController::Transition copy = tr;
          copy.from = froms[k];
          c->transitions.push_back(std::move(copy));
        }
        tr.from = froms.back();
        c->transitions.push_back(std::move(tr));
      }
    }
    // Needs the complete list of states, since it gathers paths over all their clips.
    c->bind();
    // trackBones stores 16-bit indices, so a longer list could not be addressed. The controller is
    // dropped before anyone uses it.
    if (c->bonePaths.size() > UINT16_MAX) return fail("", "too many animated paths");
    return c;
  }

  const std::string& error() const { return error_; }

 private:
  std::shared_ptr<AnimatorController> fail(const std::string& where, const std::string& message) {
    error_ = file_ + ": " + (where.empty() ? "" : where + ": ") + message;
    return nullptr;
  }

  static bool readSeconds(const Json& j, float& out) {
    // The negated comparison also refuses NaN. `out` is written only on success.
    if (!j.is_number() || !(j.get<float>() >= 0)) return false;
    out = j.get<float>();
    return true;
  }

  // Checks the types before reading any value, as get() throws on a mismatch. The parameter must
  // already be declared, which is why "parameters" is read before the transitions.
  static bool readCondition(const AnimatorController& c, const Json& j, AnimatorController::Condition& out) {
    using Op = AnimatorController::Condition::Op;
    if (!j.is_array() || j.size() != 3 || !j[0].is_string() || !j[1].is_string() || !j[2].is_number_integer())
      return false;
    out.parameter = c.findParameter(j[0].get<std::string>());
    if (out.parameter < 0) return false;
    std::string op = j[1].get<std::string>();
    static const std::pair<const char*, Op> ops[] = {{"==", Op::Equal},         {"!=", Op::NotEqual},
                                                     {">", Op::Greater},        {"<", Op::Less},
                                                     {">=", Op::GreaterOrEqual}, {"<=", Op::LessOrEqual}};
    bool found = false;
    for (const auto& [name, value] : ops)
      if (op == name) {
        out.op = value;
        found = true;
      }
    out.value = j[2].get<int32_t>();
    // False for an unknown operator; `out` is then partly filled and the caller throws it away.
    return found;
  }

  std::string file_;
  Resources& resources_;
  std::string error_;
};

std::shared_ptr<AnimatorController> loadController(Resources& resources, std::string_view path) {
  // Passes on the Resources doing the load, so the clips come from the same place as the
  // controller.
  auto text = resources.readText(path);
  if (!text) return nullptr;
  return AnimatorController::parse(*text, std::string(path), resources);
}

// Runs during static initialization and ties the type to its loader, so that
// load<AnimatorController>() can find it.
const bool kControllerLoaderRegistered = [] {
  Resources::registerLoader<AnimatorController>(loadController);
  return true;
}();

}  // namespace

bool AnimatorController::Condition::holds(int32_t actual) const {
  switch (op) {
    case Op::Equal: return actual == value;
    case Op::NotEqual: return actual != value;
    case Op::Greater: return actual > value;
    case Op::Less: return actual < value;
    case Op::GreaterOrEqual: return actual >= value;
    case Op::LessOrEqual: return actual <= value;
  }
  // Reached only if `op` holds a value outside the enum; such a condition never holds.
  return false;
}

// Returns -1 when nothing matches. The reader also calls it while the list is still growing, where
// it sees just the states read so far.
int AnimatorController::findState(std::string_view name) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return static_cast<int>(i);
  return -1;
}

int AnimatorController::findParameter(std::string_view name) const {
  for (size_t i = 0; i < parameterNames.size(); ++i)
    if (parameterNames[i] == name) return static_cast<int>(i);
  return -1;
}

// Builds the shared path list and the per-state index lists from scratch, so calling it again
// after a change of clips gives a fresh result. If "Idle" moves "Hips" and "Run" moves "Hips" and
// "Hips/Spine", bonePaths holds those two paths, Idle's trackBones is [0] and Run's is [0, 1].
void AnimatorController::bind() {
  bonePaths.clear();
  boneChannels.clear();
  for (State& state : states) {
    state.trackBones.clear();
    if (!state.clip) continue;
    for (const AnimationTrack& track : state.clip->tracks) {
      auto it = std::find(bonePaths.begin(), bonePaths.end(), track.path);
      // Taken before push_back, which may invalidate `it`. For a new path it equals the old size,
      // the very place the path is about to get.
      size_t index = static_cast<size_t>(it - bonePaths.begin());
      if (it == bonePaths.end()) {
        bonePaths.push_back(track.path);
        boneChannels.push_back(0);
      }
      // The flags add up over all states: if one clip moves a node and another turns it, both
      // channels are written in every state, with the rest value where a clip has no keys.
      boneChannels[index] |= (track.position.empty() ? 0 : kPosition) | (track.rotation.empty() ? 0 : kRotation) |
                             (track.scale.empty() ? 0 : kScale);
      // Added for every track, even one without keys, because samplePose() pairs trackBones[k]
      // with tracks[k].
      state.trackBones.push_back(static_cast<uint16_t>(index));
    }
  }
}

std::shared_ptr<AnimatorController> AnimatorController::parse(std::string_view text, std::string file,
                                                              Resources& resources, std::string* error) {
  std::string message;
  auto json = parseJsonText(text, file, &message);
  if (!json) {
    log::error("animator controller %s", message.c_str());
    if (error) *error = message;
    return nullptr;
  }
  // `file` is given up only here, after the parser has used it for its messages.
  return fromJson(*json, std::move(file), resources, error);
}

std::shared_ptr<AnimatorController> AnimatorController::fromJson(const Json& json, std::string file,
                                                                 Resources& resources, std::string* error) {
  ControllerReader reader(std::move(file), resources);
  auto controller = reader.read(json);
  // Failures inside the reader are logged here, once, whether the JSON came from parse() or
  // straight from a caller.
  if (!controller) {
    log::error("animator controller %s", reader.error().c_str());
    if (error) *error = reader.error();
  }
  return controller;
}

std::shared_ptr<const AnimatorController> loadAnimatorController(std::string_view path, Resources& resources) {
  (void)kControllerLoaderRegistered;
  return resources.load<AnimatorController>(path);
}

}  // namespace engine
