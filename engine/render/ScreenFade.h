#pragma once
#include "engine/core/MathTypes.h"

namespace engine {

// A colour laid over the whole frame after everything else: the fades to and from black. The camera effects
// set it every frame; the render system draws it when its alpha is above zero.
class ScreenFade {
 public:
  static void SetColor(const Color& color);
  static const Color& GetColor();
  // Black at the given opacity, 0 clear to 1 black.
  static void SetAlpha(float alpha);
  static float Alpha() { return GetColor().a; }
};

}  // namespace engine
