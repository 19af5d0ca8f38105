#pragma once
#include "engine/core/Component.h"

namespace game {

// On a prop definition: the spawned prop takes the orientation of the ground under it.
class AlignToGround : public engine::Component {};

}  // namespace game
