/*
 * Works out how many pixels one canvas unit takes, from a fixed factor or from the screen's size
 * against a reference resolution, and holds the safe-area insets shared by all canvases.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/reflect/TypeBuilder.h"

namespace engine {
namespace {
SafeAreaInsets& Insets() {
  static SafeAreaInsets insets;
  return insets;
}
}  // namespace

void CanvasScaler::Reflect(TypeBuilder<CanvasScaler>& type) {
  type.Field("uiScaleMode", &CanvasScaler::uiScaleMode, CanvasScaleMode::ScaleWithScreenSize)
      .Field("scaleFactor", &CanvasScaler::scaleFactor, 1.0f)
      .Field("referenceResolution", &CanvasScaler::referenceResolution, Vector2(1920.0f, 1080.0f))
      .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight, 0.5f)
      .Field("screenMatchMode", &CanvasScaler::screenMatchMode, CanvasScreenMatchMode::MatchWidthOrHeight);
}

float CanvasScaler::ScaleFor(const Vector2& screenSize) const {
  // A size of zero or less has no finite logarithm, so it falls back to the fixed factor.
  if (uiScaleMode == CanvasScaleMode::ConstantPixelSize || referenceResolution.x <= 0.0f ||
      referenceResolution.y <= 0.0f || screenSize.x <= 0.0f || screenSize.y <= 0.0f)
    return scaleFactor > 0.0f ? scaleFactor : 1.0f;
  const float logWidth = std::log2(screenSize.x / referenceResolution.x);
  const float logHeight = std::log2(screenSize.y / referenceResolution.y);
  // The smaller ratio leaves the canvas at least as large as the reference in both directions.
  if (screenMatchMode == CanvasScreenMatchMode::Expand) return std::exp2(std::min(logWidth, logHeight));
  const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  // Blends the ratios as powers of two: with ratios 2 and 1 and a match of 0.5, the result is
  // 2^0.5, about 1.41, not 1.5.
  return std::exp2(logWidth + (logHeight - logWidth) * match);
}

void CanvasScaler::SetSafeAreaInsets(const SafeAreaInsets& insets) { Insets() = insets; }
const SafeAreaInsets& CanvasScaler::GetSafeAreaInsets() { return Insets(); }

}  // namespace engine
