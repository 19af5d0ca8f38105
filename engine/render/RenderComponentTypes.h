#pragma once

namespace engine {

// Registers the renderer's components for content ("Camera", "Light", "MeshRenderer", "LineRenderer",
// "SceneEnvironment") and their enumerations. RegisterRenderTypes calls it; calling again is harmless.
void RegisterRenderComponentTypes();

}  // namespace engine
