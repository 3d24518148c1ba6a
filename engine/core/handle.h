// Checked handles. Scene objects and components register in one table of
// generations; a Handle remembers the generation it saw, so a handle to a
// destroyed object resolves to nullptr instead of a dangling pointer.
#pragma once

#include <cstdint>
#include <cstddef>
#include <type_traits>

namespace engine {

struct ObjectId {
  uint32_t index = 0;  // 0 is never used, so a default id is null
  uint32_t generation = 0;
  constexpr bool operator==(const ObjectId&) const = default;
  explicit constexpr operator bool() const { return index != 0; }
};

// Base of everything a Handle can point at. Not copyable: a copy would share
// the identity of the original.
class Tracked {
 public:
  Tracked();
  virtual ~Tracked();
  Tracked(const Tracked&) = delete;
  Tracked& operator=(const Tracked&) = delete;

  ObjectId objectId() const { return id_; }
  // True while the object lives (it may be marked for destruction this frame).
  static bool alive(ObjectId id);
  static size_t liveCount();

 private:
  ObjectId id_;
};

template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* object) : ptr_(object), id_(object ? object->objectId() : ObjectId{}) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Handle(const Handle<U>& other) : Handle(other.get()) {}

  // The object, or nullptr once it has been destroyed.
  T* get() const { return ptr_ && Tracked::alive(id_) ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Handle& other) const { return id_ == other.id_; }
  bool operator==(const T* other) const { return get() == other; }
  ObjectId id() const { return id_; }
  void reset() { *this = Handle(); }

 private:
  T* ptr_ = nullptr;
  ObjectId id_;
};

}  // namespace engine
