#include "engine/core/handle.h"

#include <vector>

namespace engine {
namespace {

// Slot i holds the generation of the object living in it; a generation of an
// even number means the slot is free. Everything runs on the main thread.
struct SlotTable {
  std::vector<uint32_t> generations{0};
  std::vector<uint32_t> freeSlots;
  size_t live = 0;
};

// Never destroyed: objects owned by other statics (templates cached by the
// shared Resources) may be destroyed after it at exit.
SlotTable& table() {
  static SlotTable* t = new SlotTable;
  return *t;
}

}  // namespace

Tracked::Tracked() {
  SlotTable& t = table();
  uint32_t index;
  if (!t.freeSlots.empty()) {
    index = t.freeSlots.back();
    t.freeSlots.pop_back();
  } else {
    index = static_cast<uint32_t>(t.generations.size());
    t.generations.push_back(0);
  }
  uint32_t& gen = t.generations[index];
  ++gen;  // odd: live
  id_ = {index, gen};
  ++t.live;
}

Tracked::~Tracked() {
  SlotTable& t = table();
  ++t.generations[id_.index];  // even: free, and every old handle is stale
  t.freeSlots.push_back(id_.index);
  --t.live;
}

bool Tracked::alive(ObjectId id) {
  const SlotTable& t = table();
  return id.index != 0 && id.index < t.generations.size() && t.generations[id.index] == id.generation;
}

size_t Tracked::liveCount() { return table().live; }

}  // namespace engine
