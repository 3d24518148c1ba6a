// The reward row of a duel level, padded where its arrays fall short.
#include "match/award_row.h"

#include <algorithm>

#include "engine/core/log.h"

std::vector<AwardRow::Entry> AwardRow::Build(const std::vector<float>& awardVars, const std::vector<float>& awardScales,
                                             const std::vector<std::shared_ptr<engine::Material>>& awardMaterials) {
  std::vector<Entry> row;
  if (awardVars.empty()) {
    engine::log::warn("reward row: awardVars is empty; one x1 target stands in");
    // The only entry is also the last one, hence the true for isEnd.
    row.push_back(Entry{1, awardScales.empty() ? 1.0f : awardScales.front(),
                        awardMaterials.empty() ? nullptr : awardMaterials.front(), true});
    return row;
  }
  // These checks only log, once per row; the loop below does the padding.
  if (awardScales.size() < awardVars.size())
    engine::log::warn("reward row: %zu multipliers but %zu sizes", awardVars.size(), awardScales.size());
  if (awardMaterials.size() < awardVars.size())
    engine::log::warn("reward row: %zu multipliers but %zu materials", awardVars.size(), awardMaterials.size());
  for (size_t i = 0; i < awardVars.size(); ++i) {
    Entry e;
    e.awardVar = awardVars[i];
    // The index stops at the last entry: four multipliers with two scales read scales 0, 1, 1, 1.
    // The empty test has to come first, because size() - 1 on an empty array would wrap to a huge
    // index.
    if (!awardScales.empty()) e.scale = awardScales[std::min(i, awardScales.size() - 1)];
    if (!awardMaterials.empty()) e.material = awardMaterials[std::min(i, awardMaterials.size() - 1)];
    e.isEnd = i + 1 == awardVars.size();
    row.push_back(e);
  }
  return row;
}
