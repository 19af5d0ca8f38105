/*
 * Gives each component a rising creation number, and works out a readable type name from run-time
 * type information.
 */
#include "engine/core/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/core/SceneObject.h"

namespace engine {
namespace {
uint64_t nextCreationSequence = 1;
}

Component::Component() : creationSequence(nextCreationSequence++) {}

Transform& Component::GetTransform() const { return owner->GetTransform(); }

std::string Component::TypeName() const {
  const char* mangled = typeid(*this).name();
  int status = 0;
  // The demangler allocates its result with malloc, so it is released with free. If demangling
  // fails, the mangled name is used.
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  std::string name = status == 0 && demangled ? demangled.get() : mangled;
  // "game::Bicycle" reads as "Bicycle" in messages.
  const size_t colons = name.rfind("::");
  return colons == std::string::npos ? name : name.substr(colons + 2);
}

}  // namespace engine
