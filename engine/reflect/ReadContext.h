#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/Json.h"

namespace engine {

class ReferenceResolver;

// Where a reader is inside a content file (file, object path, component, field path) and how references
// resolve there. Every failure goes through Fail, which throws a ContentError worded as
// "content/prefabs/Bicycle.json: /Bicycle/Rear wheel [BikeWheel].radius: expected a number, got "big"".
class ReadContext {
 public:
  // A field, list index or map key for as long as it lives. A SetLocation inside it starts afresh; the scope
  // then only trims what is left above its own depth.
  class Scope {
   public:
    Scope(ReadContext& context, size_t depth) : context(&context), depth(depth) {}
    ~Scope() {
      if (context->segments.size() > depth) context->segments.resize(depth);
    }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    ReadContext* context;
    size_t depth;
  };

  ReadContext(std::string file, ReferenceResolver* resolver);

  const std::string& File() const { return file; }
  ReferenceResolver* Resolver() const { return resolver; }
  void SetResolver(ReferenceResolver* newResolver) { resolver = newResolver; }

  // The object (path inside the file) and component type the following fields belong to; either may be empty.
  // Clears the field path.
  void SetLocation(std::string objectPath, std::string componentType = {});
  const std::string& ObjectPath() const { return objectPath; }

  [[nodiscard]] Scope Field(std::string_view name);
  [[nodiscard]] Scope Index(size_t index);
  [[nodiscard]] Scope Key(std::string_view key);

  // "/Bicycle/Rear wheel [BikeWheel].radius", or "" at the top of a file.
  std::string Location() const;
  [[noreturn]] void Fail(std::string_view message) const;
  // Fails with "expected <what>, got <the value>".
  [[noreturn]] void Expected(std::string_view what, const Json& got) const;

 private:
  std::string file;
  ReferenceResolver* resolver;
  std::string objectPath;
  std::string componentType;
  std::vector<std::string> segments;
};

// A JSON value as a message quotes it: strings in quotes, numbers as written, "an array of 3", "an object".
std::string DescribeJson(const Json& value);

}  // namespace engine
