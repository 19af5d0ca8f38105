#pragma once

namespace game {

// The scene flow's components (the game manager, the scene guard, the start-up scene's hand-over) and the
// run-wide services the start-up scene creates.
void RegisterFlowTypes();

}  // namespace game
