#pragma once

namespace game {

// Registers the rider's components; RegisterContentTypes calls it before content loads.
void RegisterRiderTypes();

}  // namespace game
