// componentCast<T>: dynamic_cast of a component, with the answer remembered
// per concrete class. dynamic_cast compares class names as strings on every
// miss, and scene walks (getComponent over every node, each frame) ask the
// same question of the same few classes again and again. The answer for one
// concrete class never changes: whether it is a T, and where the T lies in it
// (Component is a single, non-virtual base, so that offset is fixed).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <typeinfo>

#include "engine/core/component.h"

namespace engine {

template <class T>
T* componentCast(Component* c) {
  if (!c) return nullptr;
  struct Answer {
    const std::type_info* type = nullptr;
    std::ptrdiff_t offset = 0;  // from the Component to the T; kNotA when it is none
  };
  static constexpr std::ptrdiff_t kNotA = PTRDIFF_MIN;
  // Per thread, so that no lock is needed; a slot taken by another class is simply asked again.
  static thread_local std::array<Answer, 32> answers;
  const std::type_info* type = &typeid(*c);
  auto key = reinterpret_cast<std::uintptr_t>(type);
  Answer& a = answers[((key >> 3) * 0x9E3779B97F4A7C15ull) >> 59];
  if (a.type != type) {
    T* t = dynamic_cast<T*>(c);
    a = {type, t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : kNotA};
  }
  return a.offset == kNotA ? nullptr : reinterpret_cast<T*>(reinterpret_cast<char*>(c) + a.offset);
}

}  // namespace engine
