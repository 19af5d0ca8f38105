#pragma once

namespace game {

// The content types of the progress data: the DataManager component (and the assets it holds).
void RegisterProgressTypes();

}  // namespace game
