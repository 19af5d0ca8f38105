#pragma once

namespace game {

// The content types of the visual effects: the atmospheric fog and light-shaft features of the cameras'
// renderers, the bicycle's blob shadow and its wing-tip trails.
void RegisterEffectsTypes();

}  // namespace game
