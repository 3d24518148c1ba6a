// Layers by name. One table for the whole program, as templates name layers
// before any scene exists. Index 0 is "Default"; unknown names are added on
// first use, up to 32.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class Layers {
 public:
  static constexpr int kMaxLayers = 32;
  // The index of a layer, added when it is new; -1 when all 32 are taken.
  static int index(std::string_view name);
  // The index of an existing layer, or -1.
  static int find(std::string_view name);
  static const std::string& name(int index);
  static uint32_t mask(std::string_view name) {
    int i = index(name);
    return i < 0 ? 0u : (1u << i);
  }
};

}  // namespace engine
