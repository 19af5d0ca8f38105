#pragma once

namespace engine {

// Registers the terrain library's components ("Terrain", "TerrainCollider") for content. Call once before
// loading content; calling again is harmless.
void RegisterTerrainTypes();

}  // namespace engine
