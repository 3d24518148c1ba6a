/*
 * Keeps one program-wide table that maps layer names to small indexes by linear search. Entries
 * are appended and never removed or renamed, so an index stays valid for the whole run.
 */
#include "engine/core/layers.h"

#include <array>

#include "engine/core/log.h"

namespace engine {
namespace {

struct LayerNames {
  std::array<std::string, Layers::kMaxLayers> names{"Default"};
  int count = 1;
};

LayerNames& layerTable() {
  static LayerNames t;
  return t;
}

}  // namespace

int Layers::find(std::string_view name) {
  const LayerNames& t = layerTable();
  for (int i = 0; i < t.count; ++i)
    if (t.names[static_cast<size_t>(i)] == name) return i;
  return -1;
}

int Layers::index(std::string_view name) {
  int found = find(name);
  if (found >= 0) return found;
  LayerNames& t = layerTable();
  // Index 31 is the last one given out, as mask() shifts a 32-bit one by it.
  if (t.count >= kMaxLayers) {
    log::error("layer \"%.*s\" cannot be added: all %d layers are in use", static_cast<int>(name.size()),
               name.data(), kMaxLayers);
    return -1;
  }
  t.names[static_cast<size_t>(t.count)] = std::string(name);
  return t.count++;
}

const std::string& Layers::name(int index) {
  // An index out of range, such as the -1 of a failed lookup, gives this empty string.
  static const std::string none;
  const LayerNames& t = layerTable();
  return index >= 0 && index < t.count ? t.names[static_cast<size_t>(index)] : none;
}

}  // namespace engine
