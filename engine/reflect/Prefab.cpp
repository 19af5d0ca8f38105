/*
 * Reads a template's name from its root object, so root must already be set.
 */
#include "engine/reflect/Prefab.h"

#include "engine/core/SceneObject.h"

namespace engine {

const std::string& Prefab::Name() const { return root->Name(); }

}  // namespace engine
