// Which UI roles a component plays (rectangle, graphic, layout group...),
// looked up once per component class and cached, so that layout, which asks
// this for every component of every element each frame, needs no dynamic_cast.
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/node.h"

namespace engine::uikind {

inline constexpr uint32_t kRect = 1u << 0;
inline constexpr uint32_t kGraphic = 1u << 1;
inline constexpr uint32_t kCanvasGroup = 1u << 2;
inline constexpr uint32_t kSelectable = 1u << 3;
inline constexpr uint32_t kLayoutGroup = 1u << 4;
inline constexpr uint32_t kFitter = 1u << 5;
inline constexpr uint32_t kMask = 1u << 6;
inline constexpr uint32_t kLayoutElement = 1u << 7;

uint32_t of(const Component& c);

// The first component of `node` with role `kind`, as T (T must be that role's class).
template <class T>
T* find(const Node& node, uint32_t kind) {
  for (const auto& c : node.components())
    if (of(*c) & kind) return static_cast<T*>(c.get());
  return nullptr;
}

}  // namespace engine::uikind
