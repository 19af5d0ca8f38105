#pragma once

namespace game {

// The content types of the world: terrain and chunk managers, chunk templates' markers, the level data and
// the environment library (and the engine's terrain components they use), the altitude fog with the moon and
// the wind trails.
void RegisterWorldTypes();

}  // namespace game
