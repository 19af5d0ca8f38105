/*
 * Enters the world's classes and one enum in the engine's type registry under fixed text names. A
 * single call to RegisterWorldTypes does it all, starting with the physics and terrain types of
 * the engine that the world's content relies on.
 */
#include "game/world/WorldTypes.h"

#include "engine/physics/PhysicsTypes.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/terrain/TerrainTypes.h"
#include "game/core/Enums.h"
#include "game/world/AlignToGround.h"
#include "game/world/Bridge.h"
#include "game/world/BridgeEnd.h"
#include "game/world/BridgeRuntime.h"
#include "game/world/ChunkManager.h"
#include "game/world/DropToGround.h"
#include "game/world/EnvironmentWindTrails.h"
#include "game/world/FogController.h"
#include "game/world/Moon.h"
#include "game/world/PrefabInstance.h"
#include "game/world/River.h"
#include "game/world/SO_ChunkGroup.h"
#include "game/world/SO_EnvironmentPrefabs.h"
#include "game/world/SO_LevelData.h"
#include "game/world/TerrainChunk.h"
#include "game/world/TerrainManager.h"

namespace game {

// A new world type needs its own line here as well as its header above; nothing in this function
// finds types by itself.
void RegisterWorldTypes() {
  // The props' colliders and the terrain chunks' components.
  engine::RegisterPhysicsTypes();
  engine::RegisterTerrainTypes();
  using ItemType = Enums::ChunkSequenceItemType;
  // Each enumerator is paired with its text by hand, so a value added to the enum also needs a
  // pair in this list.
  engine::TypeRegistry::RegisterEnum<ItemType>(
      "ChunkSequenceItemType", {{"Specific", ItemType::Specific}, {"ChunkGroup", ItemType::ChunkGroup}});
  // The names are plain strings, separate from the C++ identifiers: renaming a class leaves its
  // registered name as it was unless the string is edited too.
  engine::TypeRegistry::Register<TerrainManager>("TerrainManager");
  engine::TypeRegistry::Register<TerrainChunk>("TerrainChunk");
  engine::TypeRegistry::Register<ChunkManager>("ChunkManager");
  engine::TypeRegistry::Register<SO_LevelData>("SO_LevelData");
  engine::TypeRegistry::Register<SO_ChunkGroup>("SO_ChunkGroup");
  engine::TypeRegistry::Register<SO_EnvironmentPrefabs>("SO_EnvironmentPrefabs");
  engine::TypeRegistry::Register<PrefabInstance>("PrefabInstance");
  engine::TypeRegistry::Register<AlignToGround>("AlignToGround");
  engine::TypeRegistry::Register<River>("River");
  engine::TypeRegistry::Register<Bridge>("Bridge");
  engine::TypeRegistry::Register<BridgeEnd>("BridgeEnd");
  engine::TypeRegistry::Register<BridgeRuntime>("BridgeRuntime");
  engine::TypeRegistry::Register<DropToGround>("DropToGround");
  // The altitude fog and what fades in it.
  engine::TypeRegistry::Register<FogController>("FogController");
  engine::TypeRegistry::Register<Moon>("Moon");
  engine::TypeRegistry::Register<EnvironmentWindTrails>("EnvironmentWindTrails");
}

}  // namespace game
