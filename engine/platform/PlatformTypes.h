#pragma once

namespace engine {

// Registers the platform's components for content ("TouchInputController"). Call before loading content;
// calling again is harmless.
void RegisterPlatformTypes();

}  // namespace engine
