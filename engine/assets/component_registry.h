// Component types by name, so that templates can create components and fill
// their fields. Modules register their components at start-up:
//   ComponentRegistry::global().add<Mover>("Mover");
// A component type with a static template `describeFields(Table&)` lists its
// fields there (see fields.h); one without has no fields to fill.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/assets/fields.h"

namespace engine {

struct ComponentType {
  std::string name;
  std::type_index type = std::type_index(typeid(void));
  std::function<std::unique_ptr<Component>()> create;
  std::vector<std::unique_ptr<FieldBase>> fields;

  const FieldBase* field(std::string_view fieldName) const;
};

class ComponentRegistry {
 public:
  static ComponentRegistry& global();

  template <class T>
  const ComponentType& add(std::string name) {
    static_assert(std::is_base_of_v<Component, T>, "only components can be registered");
    auto type = std::make_unique<ComponentType>();
    type->name = std::move(name);
    type->type = std::type_index(typeid(T));
    type->create = [] { return std::make_unique<T>(); };
    if constexpr (requires(FieldTable<T>& t) { T::describeFields(t); }) {
      FieldTable<T> table(type->fields);
      T::describeFields(table);
    }
    return insert(std::move(type));
  }

  const ComponentType* find(std::string_view name) const;
  // The registered type of this exact component class, or nullptr.
  const ComponentType* typeOf(const Component& component) const;

 private:
  const ComponentType& insert(std::unique_ptr<ComponentType> type);

  std::map<std::string, std::unique_ptr<ComponentType>, std::less<>> byName_;
  std::map<std::type_index, const ComponentType*> byType_;
};

}  // namespace engine
