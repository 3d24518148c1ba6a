// A list of listeners for one widget event (a click, a value change). A
// listener may name an owner: once the owner is destroyed the listener is
// skipped, so a callback never reaches a dead object. Invoking walks a copy, so
// listeners may add or remove listeners (or destroy the widget) while it runs.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/handle.h"

namespace engine {

using ListenerId = uint64_t;

template <class... Args>
class UiCallbacks {
 public:
  using Fn = std::function<void(Args...)>;

  ListenerId addListener(Fn fn) { return addListener(nullptr, std::move(fn)); }
  // `owner` (a component or node) must still live when the event fires.
  ListenerId addListener(const Tracked* owner, Fn fn) {
    ListenerId id = nextId_++;
    entries_.push_back({id, owner ? owner->objectId() : ObjectId{}, owner != nullptr, std::move(fn)});
    return id;
  }
  bool removeListener(ListenerId id) {
    auto it = std::find_if(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id; });
    if (it == entries_.end()) return false;
    entries_.erase(it);
    return true;
  }
  void removeAllListeners() { entries_.clear(); }
  size_t listenerCount() const { return entries_.size(); }

  void invoke(Args... args) {
    if (entries_.empty()) return;
    std::vector<Entry> snapshot = entries_;
    for (const Entry& e : snapshot) {
      // Removed by an earlier listener of this same call: skip it.
      bool stillListed = std::any_of(entries_.begin(), entries_.end(), [&](const Entry& x) { return x.id == e.id; });
      if (!stillListed) continue;
      if (e.hasOwner && !Tracked::alive(e.owner)) continue;
      if (e.fn) e.fn(args...);
    }
  }

  // Listeners are run-time wiring: a cloned widget starts with none.
  UiCallbacks() = default;
  UiCallbacks(const UiCallbacks&) {}
  UiCallbacks& operator=(const UiCallbacks&) { return *this; }

 private:
  struct Entry {
    ListenerId id;
    ObjectId owner;
    bool hasOwner;
    Fn fn;
  };
  std::vector<Entry> entries_;
  ListenerId nextId_ = 1;
};

}  // namespace engine
