/*
 * Splits a written reference into an object path and an optional component part, then picks that
 * component from an object. Parse checks only the form; whether the type exists is found out in
 * FindComponent, which expects the caller to have located the object already.
 */
#include "engine/reflect/ObjectPath.h"

#include <fmt/format.h>

#include <charconv>

#include "engine/core/SceneObject.h"
#include "engine/reflect/ReadContext.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

std::optional<ObjectPath> ObjectPath::Parse(std::string_view text) {
  ObjectPath path;
  // Without a closing bracket the whole text is an object path, even when empty, so this form is
  // never malformed.
  if (text.empty() || text.back() != ']') {
    path.object = std::string(text);
    return path;
  }
  // The last bracket counts, so "/Box [old] [BoxCollider]" keeps "/Box [old]" as its object.
  const size_t open = text.rfind('[');
  if (open == std::string_view::npos) return std::nullopt;
  std::string_view objectPart = text.substr(0, open);
  if (!objectPart.empty()) {
    // One space must separate the two parts: "Wheel[BikeWheel]" is malformed, while "[BikeWheel]"
    // alone has an empty object path.
    if (objectPart.back() != ' ') return std::nullopt;
    objectPart.remove_suffix(1);
  }
  std::string_view inside = text.substr(open + 1, text.size() - open - 2);
  if (const size_t hash = inside.find('#'); hash != std::string_view::npos) {
    const std::string_view digits = inside.substr(hash + 1);
    int index = 0;
    const auto [end, failure] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    // The digits must be used up entirely, so "#", "#1x", "#-1" and a number too large for int are
    // all malformed.
    if (failure != std::errc() || end != digits.data() + digits.size() || index < 0 || digits.empty())
      return std::nullopt;
    path.componentIndex = index;
    inside = inside.substr(0, hash);
  }
  if (inside.empty()) return std::nullopt;
  path.object = std::string(objectPart);
  path.componentType = std::string(inside);
  return path;
}

std::string ObjectPath::ComponentLabel(const std::string& type, int index) {
  return index == 0 ? fmt::format("[{}]", type) : fmt::format("[{}#{}]", type, index);
}

// With a type in the path, only components of exactly that type are counted, and the one at the
// index must still satisfy accepts.
Component& FindComponent(SceneObject& object, const ObjectPath& path, const std::function<bool(Component&)>& accepts,
                         const std::string& wantedName, ReadContext& context) {
  const std::string where = path.object.empty() ? "the instance root" : fmt::format("\"{}\"", path.object);
  if (path.componentType.empty()) {
    for (const auto& component : object.Components())
      if (accepts(*component)) return *component;
    context.Fail(fmt::format("{} has no {} component", where, wantedName));
  }
  const TypeInfo* type = TypeRegistry::Find(path.componentType);
  if (!type || type->Kind() != TypeKind::Component)
    context.Fail(fmt::format("unknown component type \"{}\"", path.componentType));
  int seen = 0;
  for (const auto& component : object.Components()) {
    if (TypeRegistry::Of(*component) != type) continue;
    // For index 1 the first match is skipped and the second taken. When the loop runs out, seen
    // holds the total for the message below.
    if (seen++ != path.componentIndex) continue;
    if (!accepts(*component)) context.Fail(fmt::format("{} is not a {}", path.componentType, wantedName));
    return *component;
  }
  if (path.componentIndex == 0) context.Fail(fmt::format("{} has no {} component", where, path.componentType));
  context.Fail(fmt::format("{} has only {} {} component{}", where, seen, path.componentType, seen == 1 ? "" : "s"));
}

}  // namespace engine
