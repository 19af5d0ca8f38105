#pragma once

namespace game {

// The content types of the cameras: the follow camera, its driver, the bicycle camera and the screen fades.
void RegisterCameraTypes();

}  // namespace game
