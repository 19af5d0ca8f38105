/*
 * Registers the aileron's side for reflection, with left as the default.
 */
#include "game/bicycle/Aileron.h"

#include "engine/reflect/TypeBuilder.h"

namespace game {

void Aileron::Reflect(engine::TypeBuilder<Aileron>& type) { type.Field("side", &Aileron::side, Enums::Side::Left); }

}  // namespace game
