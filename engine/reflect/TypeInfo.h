#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/reflect/FieldInfo.h"
#include "engine/reflect/Json.h"

namespace engine {

class CloneMap;
class Component;
class DataAsset;
class Object;
class ReadContext;
class WriteContext;

enum class TypeKind { Component, DataAsset, Record };

// The reflected face of one class: its authored name, its fields in declared order, and (for components and
// data assets) how to create one. Objects are passed as void* pointing at the declaring class itself.
class TypeInfo {
 public:
  TypeInfo(std::string name, TypeKind kind, std::type_index type) : name(std::move(name)), kind(kind), type(type) {}

  const std::string& Name() const { return name; }
  TypeKind Kind() const { return kind; }
  std::type_index Type() const { return type; }
  const std::vector<FieldInfo>& Fields() const { return fields; }
  const FieldInfo* FindField(std::string_view fieldName) const;
  bool HoldsReferences() const { return holdsReferences; }
  bool IsBehaviour() const { return isBehaviour; }

  // Sets every field that declares a default to it.
  void ApplyDefaults(void* object) const;
  // Reads the fields named in a JSON object; a name that is no field is an error (a typo), a field left out
  // keeps its value.
  void ReadFields(const Json& values, void* object, ReadContext& context) const;
  // Every field, in declared order.
  void WriteFields(const void* object, Json& out, WriteContext& context) const;
  void CopyFields(void* target, const void* source, const CloneMap& map) const;
  // The declared default of a field as content would write it; null when the constructor sets it.
  Json DefaultValue(const FieldInfo& field) const;

  // Components and data assets only: a new instance with the declared defaults applied.
  std::unique_ptr<Component> CreateComponent() const;
  std::unique_ptr<DataAsset> CreateDataAsset() const;
  // The object as the void* that field addresses expect (it must be of exactly this type).
  void* Address(Object& object) const { return toAddress(object); }
  const void* Address(const Object& object) const { return toAddress(const_cast<Object&>(object)); }

  // For TypeBuilder and the registry.
  void AddField(FieldInfo field);
  void SetFactory(std::function<std::unique_ptr<Object>()> create, void* (*toAddress)(Object&), bool isBehaviour);

 private:
  std::string name;
  TypeKind kind;
  std::type_index type;
  std::vector<FieldInfo> fields;
  bool holdsReferences = false;
  bool isBehaviour = false;
  std::function<std::unique_ptr<Object>()> create;
  void* (*toAddress)(Object&) = nullptr;
};

// A C++ type's name without namespaces ("game::ChunkSequenceItem" → "ChunkSequenceItem"), for records and for
// messages about types content cannot name.
std::string ShortTypeName(const std::type_info& type);

}  // namespace engine
