#pragma once

namespace game {

// The intro's and the settings screen's components, their data assets and enumerations, for content.
void RegisterMenuTypes();

}  // namespace game
