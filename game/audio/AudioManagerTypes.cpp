#include "game/audio/AudioManagerTypes.h"

#include "engine/audio/AudioTypes.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/audio/GameplayAudioManager.h"
#include "game/audio/MenuAudioManager.h"

namespace game {

void RegisterAudioManagerTypes() {
  // The sources, the mixer and the recipes the managers' prefabs are made of.
  engine::RegisterAudioTypes();
  engine::TypeRegistry::Register<GameplayAudioManager>("GameplayAudioManager");
  engine::TypeRegistry::Register<MenuAudioManager>("MenuAudioManager");
}

}  // namespace game
