#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/Json.h"
#include "engine/reflect/ReferenceResolver.h"

namespace engine {

class Component;
class ContentLoader;
class ReadContext;
class SceneObject;
class TypeInfo;

// Builds the object trees of one prefab or scene file into the template scene. Two passes: Build creates
// every object and component (cloning nested prefab instances), then ReadFields sets the component fields,
// when every object a reference may name exists. References name objects by their path inside this file.
//
// An object node: {"name", "tag", "layer" (number or name), "active", "transform": {"position",
// "rotation" (Euler degrees), "scale" (3 numbers or one)}, "components": [{"type", "enabled", "fields"}],
// "children": [nodes]}. A nested prefab: {"instance": "prefabs/Wheel", and optionally "name", "tag",
// "layer", "active", "transform", "components", "children" (added to the copy) and "overrides":
// {"<path inside the instance>": {"active", "tag", "layer", "transform"},
//  "<path> [Type]": {"enabled", "fields"}}}.
class ObjectBuilder final : public ReferenceResolver {
 public:
  static constexpr int MAX_DEPTH = 100;
  static constexpr size_t MAX_OBJECTS = 100000;

  ObjectBuilder(ContentLoader& loader, ReadContext& context);

  // Builds a root of the file (with everything below it) as the last child of container.
  SceneObject& BuildRoot(const Json& node, SceneObject& container);
  void ReadFields();

  SceneObject& FindObject(std::string_view path, ReadContext& context) override;
  Asset& FindAsset(std::string_view path, ReadContext& context) override;

 private:
  struct Pending {
    const TypeInfo* type;
    Component* component;
    const Json* fields;
    std::string objectPath;
    std::string label;
  };

  SceneObject& Build(const Json& node, SceneObject& parent, const std::string& parentPath, int depth);
  SceneObject& BuildInstance(const Json& node, SceneObject& parent, const std::string& parentPath, int depth);
  void ReadCommonKeys(const Json& node, SceneObject& object);
  void ReadTransform(const Json& value, SceneObject& object);
  void AddComponents(const Json& list, SceneObject& object, const std::string& path);
  void AddChildren(const Json& list, SceneObject& object, const std::string& path, int depth);
  void ApplyOverrides(const Json& overrides, SceneObject& root, const std::string& rootPath);
  std::string ReadName(const Json& node, bool required);
  // Follows names from an object down; fails on a missing or ambiguous name.
  SceneObject& Descend(SceneObject& from, const std::string& fromPath, std::string_view relative,
                       std::string_view wholePath, ReadContext& readContext);
  void CountObject();
  static std::string LabelFor(const SceneObject& object, const Component& component, const TypeInfo& type);

  ContentLoader& loader;
  ReadContext& context;
  std::vector<SceneObject*> roots;
  std::vector<Pending> pending;
  size_t objectCount = 0;
};

}  // namespace engine
