/*
 * Plays a controller's states onto the nodes below this object. Each advance() binds to the
 * controller if it changed, takes back the last IK, picks a transition, moves the clocks, samples
 * and blends the poses, writes them to the nodes and finally bends the arms. That order matters,
 * since IK works on the pose just written. bones_, rest_, current_ and previous_ all share the
 * index order of the controller's bonePaths, so one index means the same node in each of them.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animator_system.h"
#include "engine/anim/two_bone_ik.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"

namespace engine {
namespace {

// currentState() returns a reference, so "no state" needs a string that outlives the call.
const std::string kNoState;

}  // namespace

void Animator::onEnable() {
  // A missing system is passed over here because it may be added later; onStart() gives the
  // warning.
  if (auto* system = scene().system<AnimatorSystem>()) system->add(this);
}

void Animator::onStart() {
  // By the first frame the scene's systems are in place.
  if (!scene().system<AnimatorSystem>()) warnOnce(where() + ": the scene has no AnimatorSystem, so it will not animate");
}

void Animator::onDisable() {
  if (auto* system = scene().system<AnimatorSystem>()) system->remove(this);
}

std::string Animator::where() const {
  std::string text = "animator on \"";
  text += node().path();
  text += '"';
  return text;
}

// Many callers run every frame, so each distinct text is logged once per animator.
void Animator::warnOnce(const std::string& message) const {
  if (std::find(warned_.begin(), warned_.end(), message) != warned_.end()) return;
  warned_.push_back(message);
  log::warn("%s", message.c_str());
}

// Rebinding happens when the controller pointer differs from the bound one. It resets the
// parameters to their defaults and drops the state and any fade.
bool Animator::ensureBound() {
  if (controller.get() == bound_) return bound_ != nullptr;
  // Owning the bound controller keeps bound_ valid after `controller` is reassigned, and keeps a
  // new controller from reusing its address and passing for the old one.
  keepAlive_ = controller;
  bound_ = controller.get();
  bones_.clear();
  rest_.clear();
  state_ = -1;
  previousState_ = -1;
  fadeDuration_ = 0;
  if (!bound_) {
    parameters_.clear();
    return false;
  }
  parameters_ = bound_->parameterDefaults;
  bones_.reserve(bound_->bonePaths.size());
  rest_.reserve(bound_->bonePaths.size());
  for (const std::string& path : bound_->bonePaths) {
    Node* bone = node().find(path);
    // A missing node still gets an entry, or the later indices would no longer match bonePaths.
    if (!bone) warnOnce(where() + ": no object at \"" + path + "\" to animate");
    bones_.emplace_back(bone);
    rest_.push_back(bone ? Pose{bone->localPosition(), bone->localRotation(), bone->localScale()} : Pose{});
  }
  current_ = rest_;
  previous_ = rest_;
  if (!bound_->states.empty()) enterState(bound_->entry, 0);
  return true;
}

void Animator::setInteger(std::string_view name, int32_t value) {
  if (!ensureBound()) {
    warnOnce(where() + " has no controller: parameter \"" + std::string(name) + "\" ignored");
    return;
  }
  int index = bound_->findParameter(name);
  if (index < 0) {
    warnOnce(where() + ": the controller has no parameter \"" + std::string(name) + "\"");
    return;
  }
  parameters_[static_cast<size_t>(index)] = value;
}

int32_t Animator::getInteger(std::string_view name) const {
  const AnimatorController* c = controller.get();
  if (!c) return 0;
  int index = c->findParameter(name);
  if (index < 0) return 0;
  if (c == bound_) return parameters_[static_cast<size_t>(index)];
  // Not bound to this controller yet, so the parameter still has its start value.
  return c->parameterDefaults[static_cast<size_t>(index)];
}

bool Animator::play(std::string_view state) { return crossFade(state, 0); }

bool Animator::crossFade(std::string_view state, float seconds) {
  if (!ensureBound()) {
    warnOnce(where() + " has no controller: cannot play \"" + std::string(state) + "\"");
    return false;
  }
  int index = bound_->findState(state);
  if (index < 0) {
    warnOnce(where() + ": the controller has no state \"" + std::string(state) + "\"");
    return false;
  }
  // A negative, infinite or NaN fade becomes an immediate switch.
  enterState(index, std::isfinite(seconds) ? std::max(seconds, 0.0f) : 0.0f);
  return true;
}

const std::string& Animator::currentState() const {
  if (!bound_ || state_ < 0 || bound_ != controller.get()) return kNoState;
  return bound_->states[static_cast<size_t>(state_)].name;
}

float Animator::normalizedTime() const {
  if (!bound_ || state_ < 0) return 0;
  const auto& clip = bound_->states[static_cast<size_t>(state_)].clip;
  // A one-shot of 0.6 seconds played for 0.9 gives 1.5. States without a clip, or with a
  // zero-length one, give 0.
  return clip && clip->length > 0 ? stateTime_ / clip->length : 0;
}

void Animator::enterState(int state, float fade) {
  // The state being left keeps its own clock, so a state can even fade into a fresh start of
  // itself.
  if (fade > 0 && state_ >= 0) {
    previousState_ = state_;
    previousTime_ = stateTime_;
    fadeDuration_ = fade;
    fadeElapsed_ = 0;
  } else {
    previousState_ = -1;
    fadeDuration_ = 0;
  }
  state_ = state;
  stateTime_ = 0;
}

// The first transition in list order that holds wins, so at most one state change happens per
// step. The follow-up state is tried only when none held.
void Animator::evaluateTransitions() {
  for (const AnimatorController::Transition& t : bound_->transitions) {
    // A negative `from` means any state except the target itself; otherwise a condition that stays
    // true would restart the target every step.
    bool fromHere = t.from < 0 ? t.to != state_ : t.from == state_;
    if (!fromHere) continue;
    bool holds = true;
    for (const auto& condition : t.conditions)
      holds = holds && condition.holds(parameters_[static_cast<size_t>(condition.parameter)]);
    if (holds) {
      enterState(t.to, t.fade);
      return;
    }
  }
  const AnimatorController::State& s = bound_->states[static_cast<size_t>(state_)];
  if (s.next >= 0) {
    float length = s.clip ? s.clip->length : 0;
    // A looping clip never finishes. A state without a clip counts as length 0 and moves on at its
    // first check.
    bool done = !(s.clip && s.clip->loop) && stateTime_ >= length;
    if (done) enterState(s.next, s.nextFade);
  }
}

void Animator::samplePose(int state, float time, std::vector<Pose>& out) const {
  // Starting from the rest pose gives nodes this clip does not move their bind-time values, not
  // those of the state played before.
  out = rest_;
  const AnimatorController::State& s = bound_->states[static_cast<size_t>(state)];
  if (!s.clip) return;
  float t = s.clip->wrap(time);
  for (size_t k = 0; k < s.clip->tracks.size(); ++k) {
    const AnimationTrack& track = s.clip->tracks[k];
    Pose& pose = out[s.trackBones[k]];
    if (!track.position.empty()) pose.position = AnimationTrack::sample(track.position, t);
    if (!track.rotation.empty()) pose.rotation = AnimationTrack::sample(track.rotation, t);
    if (!track.scale.empty()) pose.scale = AnimationTrack::sample(track.scale, t);
  }
}

void Animator::applyPose() {
  for (size_t i = 0; i < bones_.size(); ++i) {
    Node* bone = bones_[i].get();
    if (!bone) continue;
    // Channels that no clip of the controller animates are left alone, so other code can drive
    // them.
    uint8_t channels = bound_->boneChannels[i];
    const Pose& p = current_[i];
    if (channels & AnimatorController::kPosition) bone->setLocalPosition(p.position);
    if (channels & AnimatorController::kRotation) bone->setLocalRotation(p.rotation);
    if (channels & AnimatorController::kScale) bone->setLocalScale(p.scale);
  }
}

void Animator::runIk() {
  // Indices: a listener may add components.
  const auto& components = node().components();
  for (size_t i = 0; i < components.size(); ++i) {
    Component* c = components[i].get();
    if (!c->isActiveAndEnabled()) continue;
    if (auto* listener = dynamic_cast<IkListener*>(c)) listener->onAnimatorIK(*this);
  }
  // The rows follow the values of IkGoal: 0 is left, 1 is right.
  const Handle<Node>* chains[2][3] = {{&leftUpperArm, &leftForearm, &leftHand},
                                      {&rightUpperArm, &rightForearm, &rightHand}};
  Vec3 bendHint = node().rotation() * Vec3{0, -0.3f, -1};  // elbows bend back and down
  for (size_t g = 0; g < 2; ++g) {
    const Goal& goal = goal_[g];
    if (goal.positionWeight <= 0 && goal.rotationWeight <= 0) continue;
    Node* upper = chains[g][0]->get();
    Node* middle = chains[g][1]->get();
    Node* end = chains[g][2]->get();
    if (!upper || !middle || !end) {
      warnOnce(where() + ": an IK goal is set but the " + (g == 0 ? "left" : "right") + " arm chain is incomplete");
      continue;
    }
    // Saved before the solver turns them, for advance() to put back.
    for (Node* bone : {upper, middle, end}) beforeIk_.push_back({bone, bone->localRotation()});
    if (goal.positionWeight > 0) {
      // The weight moves the target, not the result: 0.5 aims halfway between the animated hand
      // and the goal.
      Vec3 target = lerp(end->position(), goal.position, goal.positionWeight);
      solveTwoBoneIk(*upper, *middle, *end, target, bendHint);
    }
    // Comes after the arm is bent, because turning the upper bones turns the hand with them.
    if (goal.rotationWeight > 0) end->setRotation(slerp(end->rotation(), goal.rotation, goal.rotationWeight));
  }
}

void Animator::advance(float seconds) {
  if (!ensureBound() || state_ < 0) return;
  // Must come before sampling and IK, or bones that no clip rotates would add up the bend frame
  // after frame.
  for (const SavedBone& saved : beforeIk_)
    if (Node* bone = saved.node.get()) bone->setLocalRotation(saved.rotation);
  beforeIk_.clear();
  // One NaN step would stay in stateTime_ for good, so non-finite input counts as no time.
  float dt = std::isfinite(seconds) && std::isfinite(speed) ? seconds * speed : 0.0f;
  // Checked before the clock moves, so a newly entered state already plays this step's time.
  evaluateTransitions();
  const auto& states = bound_->states;
  stateTime_ += dt * states[static_cast<size_t>(state_)].speed;
  samplePose(state_, stateTime_, current_);
  if (fadeDuration_ > 0 && previousState_ >= 0) {
    previousTime_ += dt * states[static_cast<size_t>(previousState_)].speed;
    // The absolute value lets a fade finish when playing backwards too.
    fadeElapsed_ += std::fabs(dt);
    if (fadeElapsed_ < fadeDuration_) {
      samplePose(previousState_, previousTime_, previous_);
      // With a fade of 0.15 and 0.05 elapsed, the new state has a weight of one third.
      float w = fadeElapsed_ / fadeDuration_;
      for (size_t i = 0; i < current_.size(); ++i) {
        current_[i].position = lerp(previous_[i].position, current_[i].position, w);
        current_[i].rotation = slerp(previous_[i].rotation, current_[i].rotation, w);
        current_[i].scale = lerp(previous_[i].scale, current_[i].scale, w);
      }
    } else {
      fadeDuration_ = 0;
      previousState_ = -1;
    }
  }
  applyPose();
  runIk();
}

}  // namespace engine
