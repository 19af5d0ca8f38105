/*
 * Describes LocalizedButton to the reflection system: its LocalizedText base, then its button
 * reference.
 */
#include "game/ui/menus/LocalizedButton.h"

#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Button.h"

namespace game {

void LocalizedButton::Reflect(engine::TypeBuilder<LocalizedButton>& type) {
  type.Base<LocalizedText>().Field("Btn", &LocalizedButton::Btn);
}

}  // namespace game
