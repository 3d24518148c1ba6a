// How one per-template pool behaves.
#pragma once

namespace engine {

struct PoolSettings {
  int preloadAmount = 1;     // instances made in advance, parked
  bool limitInstances = false;  // cap the instances out of the pool at once
  bool limitFifo = false;    // at the cap, take back the oldest one instead of refusing
  int limitAmount = 100;     // the cap
  bool cullDespawned = true;  // destroy parked instances above cullAbove
  int cullAbove = 10;
  float cullDelay = 1;       // seconds (real time) between culling passes
  int cullMaxPerPass = 20;
};

}  // namespace engine
