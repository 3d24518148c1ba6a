/*
 * Passes a component's requests on to the scene its node lives in, which does the ticking and runs
 * the sequences. On a prototype there is no scene: scene() and time() assert, starting a sequence
 * warns and returns 0, and setEnabled() just stores its flag.
 */
#include "engine/core/component.h"

#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"

namespace engine {

void Sequence::promise_type::unhandled_exception() {
  // Game code does not throw; if it does, the sequence ends and says why.
  try {
    // Rethrows the exception in flight, so that the handlers below can tell its type.
    throw;
  } catch (const std::exception& e) {
    log::error("a timed sequence ended with an exception: %s", e.what());
  } catch (...) {
    log::error("a timed sequence ended with an unknown exception");
  }
}

// Takes the component off the scene's tick list and ends its sequences, so neither outlives it.
Component::~Component() {
  if (node_ && node_->scene_) {
    Scene& s = *node_->scene_;
    s.stopTicking(*this);
    s.stopSequences(*this);
  }
}

Scene& Component::scene() const {
  AA_ASSERT(node_ && node_->scene_, "scene(): this component sits on a prototype, which has no scene");
  return *node_->scene_;
}

const Time& Component::time() const { return scene().time(); }

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (node_ && node_->scene_) node_->scene_->refresh(*this);
}

SequenceId Component::startSequence(Sequence sequence) {
  if (!node_ || !node_->scene_) {
    log::warn("a sequence cannot start on a prototype");
    return 0;
  }
  return node_->scene_->startSequence(*this, std::move(sequence));
}

void Component::stopSequence(SequenceId id) {
  if (node_ && node_->scene_) node_->scene_->stopSequence(*this, id);
}

void Component::stopAllSequences() {
  if (node_ && node_->scene_) node_->scene_->stopSequences(*this);
}

}  // namespace engine
