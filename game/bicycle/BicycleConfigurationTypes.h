#pragma once

namespace game {

// The content types of the bicycle's configuration: the parameter enumeration, the component, the catalog and
// the configuration assets.
void RegisterBicycleConfigurationTypes();

}  // namespace game
