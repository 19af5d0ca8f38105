/*
 * Keeps one process-wide table of the types, enumerations, layers and file kinds that content can
 * name. Registration calls fill it and the Find functions look things up in it, returning null or
 * nullopt for an unknown key. Types are owned here, so the TypeInfo pointers handed out last as
 * long as the table does.
 */
#include "engine/reflect/TypeRegistry.h"

#include <map>
#include <unordered_map>

namespace engine {
namespace {

struct Registry {
  // Owns the types; the two maps below point at the same objects. Growing the vector moves only
  // the unique_ptrs, so those pointers stay valid.
  std::vector<std::unique_ptr<TypeInfo>> types;
  std::unordered_map<std::string, const TypeInfo*> byName;
  std::unordered_map<std::type_index, const TypeInfo*> byType;
  std::unordered_map<std::type_index, EnumInfo> enums;
  // The transparent comparator allows lookup by string_view without building a string.
  std::map<std::string, int, std::less<>> layers{{"Default", 0}};
  std::map<std::string, std::string, std::less<>> fileKinds;
};

Registry& Instance() {
  // Built on the first call, so registration works however early it runs.
  static Registry registry;
  return registry;
}

}  // namespace

const TypeInfo& TypeRegistry::Add(std::unique_ptr<TypeInfo> info) {
  Registry& registry = Instance();
  if (registry.byName.count(info->Name()))
    throw std::logic_error("two types registered under the name \"" + info->Name() + "\"");
  // Taken before info is moved into the vector; the object itself stays where it is on the heap,
  // so the reference can be stored and returned.
  const TypeInfo& added = *info;
  registry.byName[added.Name()] = &added;
  registry.byType.emplace(added.Type(), &added);
  registry.types.push_back(std::move(info));
  return added;
}

void TypeRegistry::AddEnum(std::type_index type, EnumInfo info) {
  Registry& registry = Instance();
  const auto existing = registry.enums.find(type);
  if (existing != registry.enums.end()) {
    // The same name again replaces the value list, while a different name for the same enumeration
    // is an error.
    if (existing->second.Name() != info.Name())
      throw std::logic_error("enumeration registered twice, as \"" + existing->second.Name() + "\" and \"" +
                             info.Name() + "\"");
    existing->second = std::move(info);
    return;
  }
  registry.enums.emplace(type, std::move(info));
}

// Registering a name again replaces its number.
void TypeRegistry::RegisterLayer(std::string name, int layer) { Instance().layers[std::move(name)] = layer; }

void TypeRegistry::RegisterFileKind(std::string key, std::string dataAssetType) {
  // The type name is stored without looking it up, so a file kind may be registered before its
  // data asset type.
  Instance().fileKinds[std::move(key)] = std::move(dataAssetType);
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
  const Registry& registry = Instance();
  const auto found = registry.byName.find(std::string(name));
  return found == registry.byName.end() ? nullptr : found->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) {
  const Registry& registry = Instance();
  const auto found = registry.byType.find(type);
  return found == registry.byType.end() ? nullptr : found->second;
}

// Matches the dynamic type exactly, with no search through base classes.
const TypeInfo* TypeRegistry::Of(const Object& object) { return Find(std::type_index(typeid(object))); }

const EnumInfo* TypeRegistry::FindEnum(std::type_index type) {
  const Registry& registry = Instance();
  const auto found = registry.enums.find(type);
  return found == registry.enums.end() ? nullptr : &found->second;
}

std::optional<int> TypeRegistry::FindLayer(std::string_view name) {
  const Registry& registry = Instance();
  const auto found = registry.layers.find(name);
  if (found == registry.layers.end()) return std::nullopt;
  return found->second;
}

const std::string* TypeRegistry::LayerName(int layer) {
  // Scans in alphabetical order, so if "Bicycle" and "Vehicle" both had number 8, the answer would
  // be "Bicycle".
  for (const auto& [name, number] : Instance().layers)
    if (number == layer) return &name;
  return nullptr;
}

const std::string* TypeRegistry::FileKindType(std::string_view key) {
  const Registry& registry = Instance();
  const auto found = registry.fileKinds.find(key);
  return found == registry.fileKinds.end() ? nullptr : &found->second;
}

std::vector<std::string> TypeRegistry::FileKinds() {
  std::vector<std::string> keys;
  // The map is sorted, so the keys come out alphabetically.
  for (const auto& [key, type] : Instance().fileKinds) keys.push_back(key);
  return keys;
}

std::vector<const TypeInfo*> TypeRegistry::Types() {
  std::vector<const TypeInfo*> all;
  // Types come out in the order they were registered.
  for (const auto& info : Instance().types) all.push_back(info.get());
  return all;
}

}  // namespace engine
