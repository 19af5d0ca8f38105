#pragma once

namespace game {

// Registers every content type of the game's subsystems; the app calls it before loading content.
void RegisterContentTypes();

}  // namespace game
