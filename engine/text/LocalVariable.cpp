/*
 * Exposes both strings to reflection under the keys content records use.
 */
#include "engine/text/LocalVariable.h"

#include "engine/reflect/TypeBuilder.h"

namespace engine {

void LocalVariable::Reflect(TypeBuilder<LocalVariable>& type) {
  type.Field("name", &LocalVariable::name).Field("value", &LocalVariable::value);
}

}  // namespace engine
