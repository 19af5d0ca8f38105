#pragma once

namespace engine {

// Registers the render library's content types (model recipes and their file kind "model"). Call once
// before loading content; calling again is harmless.
void RegisterRenderTypes();

}  // namespace engine
