#pragma once

namespace game {

// The audio managers, for content.
void RegisterAudioManagerTypes();

}  // namespace game
