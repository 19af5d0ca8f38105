#pragma once

namespace game {

// The content types of the world: terrain and chunk managers, chunk templates' markers, the level data and
// the environment library (and the engine's terrain components they use).
void RegisterWorldTypes();

}  // namespace game
