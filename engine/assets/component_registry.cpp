/*
 * Keeps component types in two maps: the one by name owns them, the one by class points at the
 * same objects. Insertion fills both, and a failed lookup returns nullptr.
 */
#include "engine/assets/component_registry.h"

#include "engine/core/log.h"

namespace engine {

const FieldBase* ComponentType::field(std::string_view fieldName) const {
  for (const auto& f : fields)
    if (f->name() == fieldName) return f.get();
  return nullptr;
}

ComponentRegistry& ComponentRegistry::global() {
  static ComponentRegistry registry;
  return registry;
}

const ComponentType& ComponentRegistry::insert(std::unique_ptr<ComponentType> type) {
  // Registering twice (two start-up paths) keeps the first and is harmless.
  if (auto it = byName_.find(type->name); it != byName_.end()) {
    AA_ASSERT(it->second->type == type->type, "two different component classes registered under one name");
    return *it->second;
  }
  const ComponentType& stored = *type;
  // Moving the unique_ptr below does not move the object, so this pointer and the returned
  // reference stay valid. If one class is registered under two names, typeOf returns the later
  // one.
  byType_[type->type] = type.get();
  byName_[type->name] = std::move(type);
  return stored;
}

const ComponentType* ComponentRegistry::find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second.get();
}

const ComponentType* ComponentRegistry::typeOf(const Component& component) const {
  auto it = byType_.find(std::type_index(typeid(component)));
  return it == byType_.end() ? nullptr : it->second;
}

}  // namespace engine
