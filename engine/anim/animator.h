// Plays an AnimatorController on the object's node tree: integer parameters
// drive transitions, play() starts a state from its beginning, speed scales
// playback, and a short cross-fade smooths state changes. Clip tracks name
// nodes by path below this object, so the same animator drives a character's
// bones or the pieces of a UI banner alike.
// Hand IK: after the pose is sampled, every IkListener component on this
// object gets onAnimatorIK and may set per-hand position and rotation goals
// with weights; the arm chains (upper arm, forearm, hand) are then bent by a
// two-bone solver. The AnimatorSystem runs all this in the frame's animation
// step.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animator_controller.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/node.h"

namespace engine {

class Animator;

enum class IkGoal { LeftHand = 0, RightHand = 1 };

// Implemented by components that set IK goals; called inside the IK pass.
class IkListener {
 public:
  virtual ~IkListener() = default;
  virtual void onAnimatorIK(Animator& animator) = 0;
};

class Animator : public Component {
 public:
  std::shared_ptr<const AnimatorController> controller;
  float speed = 1;
  // Real time instead of game time: keeps UI pieces moving while time is stopped.
  bool unscaledTime = false;
  // Arm chains for hand IK; a chain with a missing node is not solved.
  Handle<Node> leftUpperArm, leftForearm, leftHand;
  Handle<Node> rightUpperArm, rightForearm, rightHand;

  template <class Table>
  static void describeFields(Table& t) {
    t.field("controller", &Animator::controller);
    t.field("speed", &Animator::speed);
    t.field("unscaledTime", &Animator::unscaledTime);
    t.field("leftUpperArm", &Animator::leftUpperArm);
    t.field("leftForearm", &Animator::leftForearm);
    t.field("leftHand", &Animator::leftHand);
    t.field("rightUpperArm", &Animator::rightUpperArm);
    t.field("rightForearm", &Animator::rightForearm);
    t.field("rightHand", &Animator::rightHand);
  }

  // --- parameters ---
  void setInteger(std::string_view name, int32_t value);
  int32_t getInteger(std::string_view name) const;

  // --- states ---
  // Plays the state from its start at once (no fade). False for an unknown state.
  bool play(std::string_view state);
  // Moves to the state from its start, fading over `seconds`.
  bool crossFade(std::string_view state, float seconds);
  // "" before the controller is bound.
  const std::string& currentState() const;
  bool isPlaying(std::string_view state) const { return currentState() == state; }
  // Seconds the current state has played (scaled by speed), and that as a
  // fraction of its clip's length (past 1 once a one-shot has finished).
  float stateTime() const { return stateTime_; }
  float normalizedTime() const;
  bool inTransition() const { return fadeDuration_ > 0 && fadeElapsed_ < fadeDuration_; }

  // --- hand IK, for IkListeners ---
  void setIkPosition(IkGoal goal, Vec3 worldPosition) { goal_[index(goal)].position = worldPosition; }
  void setIkRotation(IkGoal goal, Quat worldRotation) { goal_[index(goal)].rotation = worldRotation; }
  void setIkPositionWeight(IkGoal goal, float weight) { goal_[index(goal)].positionWeight = clamp01(weight); }
  void setIkRotationWeight(IkGoal goal, float weight) { goal_[index(goal)].rotationWeight = clamp01(weight); }
  Vec3 ikPosition(IkGoal goal) const { return goal_[index(goal)].position; }
  float ikPositionWeight(IkGoal goal) const { return goal_[index(goal)].positionWeight; }
  float ikRotationWeight(IkGoal goal) const { return goal_[index(goal)].rotationWeight; }

  // One animation step of `seconds` (before speed): transitions, sampling,
  // IK. The AnimatorSystem calls it; tests may too.
  void advance(float seconds);

 protected:
  void onEnable() override;
  void onStart() override;
  void onDisable() override;

 private:
  struct Pose {
    Vec3 position;
    Quat rotation;
    Vec3 scale{1, 1, 1};
  };
  struct Goal {
    Vec3 position;
    Quat rotation;
    float positionWeight = 0;
    float rotationWeight = 0;
  };
  static size_t index(IkGoal goal) { return static_cast<size_t>(goal); }

  // Binds nodes and parameters when the controller is new or changed.
  bool ensureBound();
  void enterState(int state, float fade);
  void evaluateTransitions();
  void samplePose(int state, float time, std::vector<Pose>& out) const;
  void applyPose();
  void runIk();
  std::string where() const;
  void warnOnce(const std::string& message) const;

  const AnimatorController* bound_ = nullptr;
  std::shared_ptr<const AnimatorController> keepAlive_;
  std::vector<int32_t> parameters_;
  std::vector<Handle<Node>> bones_;
  std::vector<Pose> rest_;
  std::vector<Pose> current_, previous_;  // scratch poses
  int state_ = -1;
  float stateTime_ = 0;
  int previousState_ = -1;
  float previousTime_ = 0;
  float fadeDuration_ = 0;
  float fadeElapsed_ = 0;
  Goal goal_[2];
  // Local rotations of the arm bones as the clips left them, before IK bent
  // them; put back first thing next step, so bones no clip animates (the
  // hands, usually) do not keep last frame's IK.
  struct SavedBone {
    Handle<Node> node;
    Quat rotation;
  };
  std::vector<SavedBone> beforeIk_;
  mutable std::vector<std::string> warned_;
};

}  // namespace engine
