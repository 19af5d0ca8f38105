/*
 * Makes TouchInputController known to the type registry under the name content uses for it.
 */
#include "engine/platform/PlatformTypes.h"

#include "engine/platform/TouchInputController.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

void RegisterPlatformTypes() { TypeRegistry::Register<TouchInputController>("TouchInputController"); }

}  // namespace engine
