/*
 * Turns live objects and data assets into JSON text, leaving out object settings that still have
 * their default value. A prefab is saved in two passes over the tree: the first gives each object
 * and registered component a path in the WriteContext, the second writes the nodes and lets the
 * field writers use that context. Whatever cannot be written is noted there and returned beside
 * the text, so a caller should look at the problems even when there is text.
 */
#include "engine/reflect/ContentWriter.h"

#include <fmt/format.h>

#include <map>
#include <nlohmann/json.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Rotation.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/BasicValueTypes.h"
#include "engine/reflect/DataAsset.h"
#include "engine/reflect/ObjectPath.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/reflect/WriteContext.h"

namespace engine {
namespace {

// An object below two siblings of one name has no path a reference could use: it gets an empty one.
void CollectPaths(const SceneObject& object, const std::string& parentPath, bool nameable, WriteContext& context) {
  const std::string path = parentPath + "/" + object.Name();
  context.SetPath(object, nameable ? path : std::string());
  // Counts components per type, so a second one of the same type gets a different number in its
  // label.
  std::map<const TypeInfo*, int> seen;
  for (const auto& component : object.Components()) {
    const TypeInfo* type = TypeRegistry::Of(*component);
    if (!type) continue;
    context.SetPath(*component,
                    nameable ? path + " " + ObjectPath::ComponentLabel(type->Name(), seen[type]++) : std::string());
  }
  // All names are counted before any child is visited, so the first of two twins is already known
  // to be ambiguous. With children "Wheel", "Wheel" and "Seat", only "Seat" and what lies below it
  // keep usable paths.
  std::map<std::string, int> names;
  for (const auto& child : object.Children()) ++names[child->Name()];
  for (const auto& child : object.Children())
    CollectPaths(*child, path, nameable && names[child->Name()] == 1, context);
}

Json Vector(const Vector3& value) { return Json::array({TidyFloat(value.x), TidyFloat(value.y), TidyFloat(value.z)}); }

Json WriteNode(const SceneObject& object, WriteContext& context) {
  Json node = Json::object();
  node["name"] = object.Name();
  if (object.Tag() != "Untagged") node["tag"] = object.Tag();
  if (object.Layer() != 0) {
    const std::string* layerName = TypeRegistry::LayerName(object.Layer());
    // A layer without a registered name is written as its number, so it is not lost.
    node["layer"] = layerName ? Json(*layerName) : Json(object.Layer());
  }
  if (!object.ActiveSelf()) node["active"] = false;
  const Transform& transform = object.GetTransform();
  Json pose = Json::object();
  // The comparisons are exact: a position that is off by the smallest amount is still written.
  if (transform.LocalPosition() != Vector3(0.0f)) pose["position"] = Vector(transform.LocalPosition());
  if (transform.LocalRotation() != Quaternion(1.0f, 0.0f, 0.0f, 0.0f))
    pose["rotation"] = Vector(Rotation::EulerAngles(transform.LocalRotation()));
  if (transform.LocalScale() != Vector3(1.0f)) pose["scale"] = Vector(transform.LocalScale());
  if (!pose.empty()) node["transform"] = std::move(pose);

  Json components = Json::array();
  for (const auto& component : object.Components()) {
    if (component->IsRemoved()) continue;
    const TypeInfo* type = TypeRegistry::Of(*component);
    if (!type) {
      // The rest of the object is still saved; the note tells the caller which component is
      // missing from the text.
      context.Note(
          fmt::format("{}: the {} was left out: its type is not registered", object.Path(), component->TypeName()));
      continue;
    }
    Json entry = Json::object();
    entry["type"] = type->Name();
    // The cast is valid only because IsBehaviour is tested first. Other components have no enabled
    // state to save.
    if (type->IsBehaviour() && !static_cast<const Behaviour&>(*component).Enabled()) entry["enabled"] = false;
    if (!type->Fields().empty()) {
      Json fields;
      type->WriteFields(type->Address(*component), fields, context);
      entry["fields"] = std::move(fields);
    }
    components.push_back(std::move(entry));
  }
  if (!components.empty()) node["components"] = std::move(components);

  Json children = Json::array();
  for (const auto& child : object.Children()) children.push_back(WriteNode(*child, context));
  if (!children.empty()) node["children"] = std::move(children);
  return node;
}

}  // namespace

ContentWriter::Output ContentWriter::SavePrefab(const SceneObject& root) {
  WriteContext context;
  // Paths for the whole tree must exist before the first node is written, since a field may refer
  // to an object that is written later.
  CollectPaths(root, "", true, context);
  Json file = Json::object();
  file["prefab"] = WriteNode(root, context);
  return {file.dump(2), context.Problems()};
}

ContentWriter::Output ContentWriter::SaveDataAsset(const DataAsset& asset) {
  WriteContext context;
  const TypeInfo* type = TypeRegistry::Of(asset);
  // Without a registered type there is neither a name nor a field list to write, so the text is
  // empty and the problem says why.
  if (!type) return {"", {"the data asset's type is not registered"}};
  Json file = Json::object();
  file["asset"] = type->Name();
  Json fields;
  type->WriteFields(type->Address(asset), fields, context);
  file["fields"] = std::move(fields);
  return {file.dump(2), context.Problems()};
}

}  // namespace engine
