#pragma once
#include "engine/core/Component.h"

namespace game {

// The far end of a bridge: on a prop definition, and on the prop spawned from it, which its bridge turns to.
class BridgeEnd : public engine::Component {};

}  // namespace game
