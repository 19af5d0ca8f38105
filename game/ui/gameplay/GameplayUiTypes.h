#pragma once

namespace game {

// The content types of the flight screen: its canvas, end screens, pedal controller, minimap, energy bar,
// hints, controls and the benchmark overlay, and the game-services screens.
void RegisterGameplayUiTypes();

}  // namespace game
