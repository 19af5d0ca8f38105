#pragma once

namespace engine {

// Registers the render library's content types (model recipes, render textures and material assets with
// their file kinds "model", "renderTexture" and "material"; the quality levels' RenderPipelineAsset,
// QualityLevels and RenderFeature; scene palettes, EnvironmentProfile) and its components. Call once before loading
// content; calling again is harmless.
void RegisterRenderTypes();

}  // namespace engine
