/*
 * Carries out the work on a reflected class by walking its field list: each FieldInfo turns an
 * object pointer into a member address, and the field's ValueType reads, writes or copies the
 * value there. AddField must have filled the list, and SetFactory must have supplied the creation
 * functions, before CreateComponent or CreateDataAsset can hand out an object with its defaults in
 * place.
 */
#include "engine/reflect/TypeInfo.h"

#include <cxxabi.h>
#include <fmt/format.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/Component.h"
#include "engine/reflect/CloneMap.h"
#include "engine/reflect/DataAsset.h"
#include "engine/reflect/ReadContext.h"
#include "engine/reflect/ValueType.h"
#include "engine/reflect/WriteContext.h"

namespace engine {

std::string ShortTypeName(const std::type_info& type) {
  int status = 0;
  // The demangler allocates its result with malloc, so the pointer has to release it with
  // std::free rather than delete.
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                   std::free);
  std::string name = status == 0 && demangled ? demangled.get() : type.name();
  const size_t colons = name.rfind("::");
  return colons == std::string::npos ? name : name.substr(colons + 2);
}

const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
  for (const FieldInfo& field : fields)
    if (field.name == fieldName) return &field;
  return nullptr;
}

void TypeInfo::AddField(FieldInfo field) {
  if (FindField(field.name))
    throw std::logic_error(fmt::format("{} declares the field \"{}\" twice", name, field.name));
  // The flag is accumulated here so that HoldsReferences() needs no walk over the fields; it must
  // be read from the field before the move below empties it.
  holdsReferences = holdsReferences || field.type->HoldsReferences();
  fields.push_back(std::move(field));
}

void TypeInfo::SetFactory(std::function<std::unique_ptr<Object>()> newCreate, void* (*newToAddress)(Object&),
                          bool behaviour) {
  create = std::move(newCreate);
  toAddress = newToAddress;
  isBehaviour = behaviour;
}

void TypeInfo::ApplyDefaults(void* object) const {
  // Defaults are shared values, not part of a cloned tree, so they are copied with an empty map.
  static const CloneMap NO_REMAP;
  for (const FieldInfo& field : fields)
    if (field.defaultValue) field.type->Copy(field.address(object), field.defaultValue.get(), NO_REMAP);
}

void TypeInfo::ReadFields(const Json& values, void* object, ReadContext& context) const {
  if (!values.is_object()) context.Expected(fmt::format("an object with the fields of {}", name), values);
  // Unknown names first: a typo is the likelier fault, and it would otherwise hide behind a later field.
  for (const auto& [key, value] : values.items()) {
    if (FindField(key)) continue;
    // Lists the valid names for the message, such as "radius, body"; it stays empty for a type
    // without fields, which selects the other wording.
    std::string known;
    for (const FieldInfo& field : fields) known += (known.empty() ? "" : ", ") + field.name;
    const auto scope = context.Field(key);
    context.Fail(known.empty() ? fmt::format("unknown field ({} has no fields)", name)
                               : fmt::format("unknown field ({} has: {})", name, known));
  }
  // Walks the declared fields rather than the JSON keys, so values are read in declared order
  // whatever order the content uses.
  for (const FieldInfo& field : fields) {
    const auto found = values.find(field.name);
    if (found == values.end()) continue;
    const auto scope = context.Field(field.name);
    field.type->Read(*found, field.address(object), context);
  }
}

void TypeInfo::WriteFields(const void* object, Json& out, WriteContext& context) const {
  out = Json::object();
  for (const FieldInfo& field : fields) {
    Json value;
    field.type->Write(field.address(const_cast<void*>(object)), value, context);
    out[field.name] = std::move(value);
  }
}

void TypeInfo::CopyFields(void* target, const void* source, const CloneMap& map) const {
  for (const FieldInfo& field : fields)
    field.type->Copy(field.address(target), field.address(const_cast<void*>(source)), map);
}

Json TypeInfo::DefaultValue(const FieldInfo& field) const {
  Json value;
  if (!field.defaultValue) return value;
  // This context is local, so notes made while writing the default are dropped with it.
  WriteContext context;
  field.type->Write(field.defaultValue.get(), value, context);
  return value;
}

std::unique_ptr<Component> TypeInfo::CreateComponent() const {
  // The kind check is what makes the static_cast below valid; a type of another kind, or one
  // without a factory, gives null.
  if (kind != TypeKind::Component || !create) return nullptr;
  std::unique_ptr<Object> object = create();
  // Defaults go in after construction, so a declared default wins over the member initialiser.
  // toAddress converts to the declaring class first, because field addresses expect that pointer
  // and not an Object*.
  ApplyDefaults(toAddress(*object));
  return std::unique_ptr<Component>(static_cast<Component*>(object.release()));
}

std::unique_ptr<DataAsset> TypeInfo::CreateDataAsset() const {
  if (kind != TypeKind::DataAsset || !create) return nullptr;
  std::unique_ptr<Object> object = create();
  ApplyDefaults(toAddress(*object));
  return std::unique_ptr<DataAsset>(static_cast<DataAsset*>(object.release()));
}

}  // namespace engine
