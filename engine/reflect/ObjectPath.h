#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Component;
class SceneObject;
class ReadContext;

// A reference as content writes it: an object path, optionally followed by the component it means,
// "/Bicycle/Rear wheel [BikeWheel]" or, for the second of two, "/Bicycle/Rear wheel [BoxCollider#1]".
struct ObjectPath {
  std::string object;
  std::string componentType;  // empty: the object itself, or its first component of the wanted type
  int componentIndex = 0;     // among the object's components of exactly componentType

  // Null when the component part is malformed.
  static std::optional<ObjectPath> Parse(std::string_view text);
  // "[BikeWheel]" or "[BoxCollider#1]".
  static std::string ComponentLabel(const std::string& type, int index);
};

// The component a path names on object: with a component type, that registered type's entry at the index;
// without, the first component that accepts takes. Fails through the context with the reason when there is
// none, or when the named one is not of the wanted kind.
Component& FindComponent(SceneObject& object, const ObjectPath& path, const std::function<bool(Component&)>& accepts,
                         const std::string& wantedName, ReadContext& context);

}  // namespace engine
