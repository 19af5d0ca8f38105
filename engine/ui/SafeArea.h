#pragma once
#include "engine/core/Component.h"

namespace engine {

// Keeps its rectangle inside the screen's safe area (CanvasScaler::GetSafeAreaInsets): put the controls of a
// screen under one, and let backgrounds stretch under the notch outside it. It should sit right under the
// canvas, whose rectangle is the whole screen.
class SafeArea : public Component {
 public:
  std::string TypeName() const override { return "SafeArea"; }
};

}  // namespace engine
