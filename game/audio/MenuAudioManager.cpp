/*
 * Adds no fields of its own; reflection exposes just the inherited ones.
 */
#include "game/audio/MenuAudioManager.h"

#include "engine/reflect/TypeBuilder.h"

namespace game {

void MenuAudioManager::Reflect(engine::TypeBuilder<MenuAudioManager>& type) {
  type.Base<BaseAudioManager<MenuAudioManager>>();
}

}  // namespace game
