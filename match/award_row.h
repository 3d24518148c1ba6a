// The values of a duel level's reward row, one entry per target, read from
// the mode's three parallel arrays (multipliers, hit-zone sizes, frame
// materials). Thin content still gives a row the final throw can end on: an
// empty multiplier array gives one ×1 target, short size or material arrays
// repeat their last entry (size 1 and the template's material when empty),
// each with a log line.
#pragma once
#include <memory>
#include <vector>

namespace engine {
struct Material;
}

struct AwardRow {
  struct Entry {
    float awardVar = 1;
    float scale = 1;
    std::shared_ptr<engine::Material> material;  // nullptr: keep the template's
    bool isEnd = false;
  };

  static std::vector<Entry> Build(const std::vector<float>& awardVars, const std::vector<float>& awardScales,
                                  const std::vector<std::shared_ptr<engine::Material>>& awardMaterials);
};
