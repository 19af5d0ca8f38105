#pragma once

namespace game {

// Registers the tutorial's components (the manager, the steps, the markers and the highlightable elements)
// and their enumerations, so that content can name them.
void RegisterTutorialTypes();

}  // namespace game
