#pragma once
#include <functional>
#include <memory>
#include <string>

namespace engine {

class ValueType;

// One declared field of a component, data asset or record: its authored name, its type and how to reach it
// inside an object. Built by TypeBuilder; loading, cloning, saving and inspection all walk these.
struct FieldInfo {
  std::string name;
  const ValueType* type = nullptr;
  // The field's address inside an object of the declaring type.
  std::function<void*(void*)> address;
  // The declared default, of the field's own type; null when the constructor's value is the default.
  std::shared_ptr<const void> defaultValue;
};

}  // namespace engine
