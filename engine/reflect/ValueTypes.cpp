/*
 * Converts field values between JSON and C++ memory for enumerations, references, lists, maps and
 * records. The base classes here hold the logic that does not depend on the C++ type and reach the
 * actual member through hooks such as Set, Get, Element and Emplace. Containers and records pass
 * each inner value on to its own ValueType, so nested data is handled by recursion. The reading
 * code relies on Fail and Expected not returning: the lines after them use the value just checked.
 */
#include "engine/reflect/ValueTypes.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "engine/core/SceneObject.h"
#include "engine/reflect/Asset.h"
#include "engine/reflect/CloneMap.h"
#include "engine/reflect/ObjectPath.h"
#include "engine/reflect/ReadContext.h"
#include "engine/reflect/ReferenceResolver.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/reflect/WriteContext.h"

namespace engine {

// Enumerations.

std::string EnumValueTypeBase::Name() const {
  // Looked up on each call instead of being stored, so the enumeration may be registered after the
  // fields that use it are declared.
  const EnumInfo* info = TypeRegistry::FindEnum(type);
  return info ? info->Name() : "unregistered enum";
}

void EnumValueTypeBase::Read(const Json& value, void* target, ReadContext& context) const {
  const EnumInfo* info = TypeRegistry::FindEnum(type);
  if (!info) context.Fail("this enumeration is not registered (TypeRegistry::RegisterEnum)");
  // Built before the checks because both errors below quote it; the values Low and High give
  // "Low", "High" with the quotes included.
  std::string names;
  for (const auto& [name, number] : info->Values()) names += (names.empty() ? "\"" : ", \"") + name + "\"";
  if (!value.is_string()) context.Expected(fmt::format("one of {}", names), value);
  const std::optional<int64_t> number = info->Find(value.get_ref<const std::string&>());
  if (!number) context.Expected(fmt::format("one of {}", names), value);
  Set(target, *number);
}

void EnumValueTypeBase::Write(const void* source, Json& out, WriteContext& context) const {
  const EnumInfo* info = TypeRegistry::FindEnum(type);
  const int64_t number = Get(source);
  const std::string* name = info ? info->NameOf(number) : nullptr;
  if (name) {
    out = *name;
    return;
  }
  // A value without a name, such as a combination of flags, is still written as its number, and
  // the note reports it.
  context.Note(fmt::format("the value {} has no name in {}", number, Name()));
  out = number;
}

// References.

std::string ReferenceValueTypeBase::TargetName() const {
  if (target == ReferenceTarget::SceneObject) return "object";
  const TypeInfo* info = TypeRegistry::Find(std::type_index(type));
  // An unregistered type has no authored name, so messages fall back to its C++ name.
  return info ? info->Name() : ShortTypeName(type);
}

std::string ReferenceValueTypeBase::Name() const { return "reference to " + TargetName(); }

void ReferenceValueTypeBase::Read(const Json& value, void* targetField, ReadContext& context) const {
  // Null is handled before the resolver is needed, so an empty reference can be read even where
  // references cannot be resolved.
  if (value.is_null()) {
    Set(targetField, nullptr);
    return;
  }
  if (target == ReferenceTarget::Asset) {
    // The string check must come before get_ref, which does not convert other JSON types.
    if (!value.is_string()) context.Expected(fmt::format("the path of a {} asset or null", TargetName()), value);
    ReferenceResolver* resolver = context.Resolver();
    if (!resolver) context.Fail("references to assets cannot be resolved here");
    Asset& asset = resolver->FindAsset(value.get_ref<const std::string&>(), context);
    // The path alone does not tell the asset's type, so it is checked before the pointer is stored
    // in the typed field.
    if (!Accepts(asset))
      context.Fail(fmt::format("\"{}\" is a {}, expected a {}", asset.Path(), asset.KindName(), TargetName()));
    Set(targetField, &asset);
    return;
  }
  const char* form = target == ReferenceTarget::SceneObject
                         ? "an object path (\"/Root/Child\") or null"
                         : "an object path (\"/Root/Child\" or \"/Root/Child [Type]\") or null";
  if (!value.is_string()) context.Expected(form, value);
  ReferenceResolver* resolver = context.Resolver();
  if (!resolver) context.Fail("a data asset cannot reference scene objects");
  const std::optional<ObjectPath> path = ObjectPath::Parse(value.get_ref<const std::string&>());
  if (!path) context.Expected(form, value);
  // "/Root/Child [BikeWheel]" parses correctly but names a component, so a field that wants the
  // object itself rejects it.
  if (target == ReferenceTarget::SceneObject && !path->componentType.empty())
    context.Fail(fmt::format("\"{}\": a reference to an object names no component", value.get<std::string>()));
  SceneObject& object = resolver->FindObject(path->object, context);
  if (target == ReferenceTarget::SceneObject) {
    Set(targetField, &object);
    return;
  }
  // The path leads to the object; the component is then chosen among those the field's type
  // accepts, with the type in brackets, if given, passed along in the path.
  Component& component = FindComponent(
      object, *path, [this](Component& candidate) { return Accepts(candidate); }, TargetName(), context);
  Set(targetField, &component);
}

void ReferenceValueTypeBase::Write(const void* source, Json& out, WriteContext& context) const {
  Object* object = Get(source);
  if (!object) {
    out = nullptr;
    return;
  }
  if (target == ReferenceTarget::Asset) {
    out = static_cast<Asset*>(object)->Path();
    return;
  }
  // PathOf has three outcomes: a usable path, an empty path when objects sharing a name make it
  // ambiguous, and null when the target is not among the saved objects. The last two are written
  // as null with a note.
  if (const std::string* path = context.PathOf(*object)) {
    if (!path->empty()) {
      out = *path;
      return;
    }
    context.Note(fmt::format("a reference to {} passes two objects of one name and cannot be written; written as null",
                             TargetName()));
    out = nullptr;
    return;
  }
  context.Note(fmt::format("a reference to {} points outside the saved objects; written as null", TargetName()));
  out = nullptr;
}

void ReferenceValueTypeBase::Copy(void* targetField, const void* source, const CloneMap& map) const {
  // A null reference stays null without consulting the map.
  Object* original = Get(source);
  // The copy of a target has the target's own type, so no type check is needed here.
  SetSameType(targetField, original ? map.Remap(original) : nullptr);
}

// Lists and arrays.

std::string ListValueTypeBase::Name() const {
  // A fixedSize of zero marks a list of variable length; an array of four floats is named "array
  // of 4 float".
  return fixedSize ? fmt::format("array of {} {}", fixedSize, element.Name()) : "list of " + element.Name();
}

void ListValueTypeBase::Read(const Json& value, void* target, ReadContext& context) const {
  if (fixedSize) {
    if (!value.is_array() || value.size() != fixedSize)
      context.Expected(fmt::format("an array of {} entries", fixedSize), value);
  } else if (!value.is_array()) {
    context.Expected("an array", value);
  }
  // The slots must exist before the loop, since Element gives the address that each entry is read
  // into. For an array the size has already been checked to equal fixedSize.
  Resize(target, value.size());
  for (size_t i = 0; i < value.size(); ++i) {
    // Held during the element's read so that a failure inside it can be reported with its index.
    const auto scope = context.Index(i);
    element.Read(value[i], Element(target, i), context);
  }
}

void ListValueTypeBase::Write(const void* source, Json& out, WriteContext& context) const {
  out = Json::array();
  // Element takes a mutable pointer, but the entries are only read here.
  void* list = const_cast<void*>(source);
  for (size_t i = 0; i < Size(source); ++i) {
    Json entry;
    element.Write(Element(list, i), entry, context);
    out.push_back(std::move(entry));
  }
}

// Maps.

std::string MapValueTypeBase::Name() const { return "map of string to " + element.Name(); }

void MapValueTypeBase::Read(const Json& value, void* target, ReadContext& context) const {
  if (!value.is_object()) context.Expected("an object", value);
  // Cleared first so that keys missing from the content do not survive from the old value.
  Clear(target);
  for (const auto& [key, entry] : value.items()) {
    const auto scope = context.Key(key);
    // Emplace supplies the storage for the key, and the entry is read straight into it.
    element.Read(entry, Emplace(target, key), context);
  }
}

void MapValueTypeBase::Write(const void* source, Json& out, WriteContext& context) const {
  out = Json::object();
  for (const auto& [key, entry] : Entries(source)) {
    Json written;
    element.Write(entry, written, context);
    out[*key] = std::move(written);
  }
}

// Records.

std::string RecordValueTypeBase::Name() const { return info.Name(); }

// Derived from the record's fields: one field that holds references is enough.
bool RecordValueTypeBase::HoldsReferences() const { return info.HoldsReferences(); }

void RecordValueTypeBase::Read(const Json& value, void* target, ReadContext& context) const {
  // Checked before Reset, so a value of the wrong kind fails while the target is still unchanged.
  if (!value.is_object()) context.Expected(fmt::format("an object with the fields of {}", info.Name()), value);
  // The order matters: reset, then declared defaults, then content. If radius declares 0.35 and
  // the target held 0.5, reading {} leaves 0.35, because ReadFields does not touch fields that are
  // left out.
  Reset(target);
  info.ApplyDefaults(target);
  info.ReadFields(value, target, context);
}

void RecordValueTypeBase::Write(const void* source, Json& out, WriteContext& context) const {
  info.WriteFields(source, out, context);
}

void RecordValueTypeBase::CopyFields(void* target, const void* source, const CloneMap& map) const {
  // Copies field by field, so references inside the record go through the map too.
  info.CopyFields(target, source, map);
}

}  // namespace engine
