#pragma once

namespace game {

// The bicycle's content types: its components, enumerations and physics layers (and the physics components
// its prefab is built from).
void RegisterBicycleTypes();

}  // namespace game
