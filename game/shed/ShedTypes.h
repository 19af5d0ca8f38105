#pragma once

namespace game {

// The shed's components: its input, camera, usable objects and their parts.
void RegisterShedTypes();

}  // namespace game
