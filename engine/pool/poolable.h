// A mix-in for components that want to hear about their object's pool life.
// The pool finds it by dynamic_cast on every component of the instance's tree.
#pragma once

namespace engine {

class Poolable {
 public:
  virtual ~Poolable() = default;
  // The object was taken from its pool: reset, placed and activated.
  virtual void onSpawned() {}
  // The object is about to go back to its pool (still active).
  virtual void onDespawned() {}
};

}  // namespace engine
