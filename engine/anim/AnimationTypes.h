#pragma once

namespace engine {

// Registers the animation layer's content types: the Animator and LimbSolver components, the clip and
// controller assets with their file kinds "animationClip" and "animatorController", and their enumerations.
// Call before content is loaded.
void RegisterAnimationTypes();

}  // namespace engine
