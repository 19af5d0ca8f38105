/*
 * Keeps the reader's position as an object path, a component label and a stack of field segments,
 * and puts them in front of each error it throws. SetLocation replaces the first two and empties
 * the stack; Field, Index and Key push one segment that the returned Scope removes.
 */
#include "engine/reflect/ReadContext.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "engine/reflect/ContentError.h"

namespace engine {
namespace {
// Long strings are cut in messages: the location already tells where to look.
constexpr size_t MAX_QUOTED = 60;
}  // namespace

ReadContext::ReadContext(std::string file, ReferenceResolver* resolver) : file(std::move(file)), resolver(resolver) {}

void ReadContext::SetLocation(std::string newObjectPath, std::string newComponentType) {
  objectPath = std::move(newObjectPath);
  componentType = std::move(newComponentType);
  segments.clear();
}

// The scope remembers the depth before the push and trims back to it, so it must be held in a
// variable: a temporary would drop the segment at once.
ReadContext::Scope ReadContext::Field(std::string_view name) {
  segments.emplace_back(std::string(".") + std::string(name));
  return Scope(*this, segments.size() - 1);
}

ReadContext::Scope ReadContext::Index(size_t index) {
  segments.push_back(fmt::format("[{}]", index));
  return Scope(*this, segments.size() - 1);
}

ReadContext::Scope ReadContext::Key(std::string_view key) {
  segments.push_back(fmt::format("[\"{}\"]", key));
  return Scope(*this, segments.size() - 1);
}

// Segments carry their own punctuation and are simply appended: ".parts", "[2]" and ".radius" give
// "parts[2].radius" when there is no object or component in front.
std::string ReadContext::Location() const {
  std::string location = objectPath;
  if (!componentType.empty()) location += (location.empty() ? "[" : " [") + componentType + "]";
  for (const std::string& segment : segments) location += segment;
  // A data asset's fields start the location without an object in front of them.
  if (objectPath.empty() && componentType.empty() && !location.empty() && location.front() == '.') location.erase(0, 1);
  return location;
}

void ReadContext::Fail(std::string_view message) const {
  const std::string location = Location();
  if (location.empty()) throw ContentError(fmt::format("{}: {}", file, message));
  throw ContentError(fmt::format("{}: {}: {}", file, location, message));
}

void ReadContext::Expected(std::string_view what, const Json& got) const {
  Fail(fmt::format("expected {}, got {}", what, DescribeJson(got)));
}

std::string DescribeJson(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return value.get<bool>() ? "true" : "false";
    case Json::value_t::string: {
      std::string text = value.get<std::string>();
      // The cut counts bytes and may split a UTF-8 character; the replace handler below keeps dump
      // from throwing on it.
      if (text.size() > MAX_QUOTED) text = text.substr(0, MAX_QUOTED) + "...";
      return Json(text).dump(-1, ' ', false, Json::error_handler_t::replace);
    }
    case Json::value_t::array: return value.empty() ? "an empty array" : fmt::format("an array of {}", value.size());
    case Json::value_t::object: return "an object";
    default: return value.dump();
  }
}

}  // namespace engine
