#pragma once
#include <string>

#include "engine/reflect/TypeBuilderFwd.h"

namespace engine {

// A named string value of one localized-string reference, filling the "{name}" placeholders of its entry.
struct LocalVariable {
  std::string name;
  std::string value;

  bool operator==(const LocalVariable&) const = default;
  static void Reflect(TypeBuilder<LocalVariable>& type);
};

}  // namespace engine
