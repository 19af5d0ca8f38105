#pragma once

namespace engine {

// The audio library's content types: the AudioSource and AudioListener components, the mixer ("mixer"
// files), sound recipes ("sound") and music scores ("music"), and their enumerations.
void RegisterAudioTypes();

}  // namespace engine
