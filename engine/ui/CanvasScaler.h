#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"

namespace engine {

template <class T>
class TypeBuilder;

enum class CanvasScaleMode : uint8_t { ConstantPixelSize, ScaleWithScreenSize };

// How ScaleWithScreenSize fits the reference resolution to a screen of another shape: blended by
// matchWidthOrHeight, or expanded so that the whole reference area fits (a narrow or portrait screen gets
// the reference width and more height, a wide one the reference height and more width).
enum class CanvasScreenMatchMode : uint8_t { MatchWidthOrHeight, Expand };

// The part of the screen that no notch, rounded corner or system bar covers, as insets in pixels.
struct SafeAreaInsets {
  float left = 0.0f;
  float right = 0.0f;
  float top = 0.0f;
  float bottom = 0.0f;
  bool operator==(const SafeAreaInsets&) const = default;
};

// How big a canvas's units are on the screen. ScaleWithScreenSize designs the screen at a reference
// resolution and scales it to the real one, blending between matching its width (0) and its height (1) on a
// logarithmic scale, so a layout keeps its proportions on any phone, or expanding to fit the reference area
// whole. ConstantPixelSize uses scaleFactor as is.
class CanvasScaler : public Component {
 public:
  std::string TypeName() const override { return "CanvasScaler"; }

  CanvasScaleMode uiScaleMode = CanvasScaleMode::ScaleWithScreenSize;
  float scaleFactor = 1.0f;
  Vector2 referenceResolution{1920.0f, 1080.0f};
  float matchWidthOrHeight = 0.5f;
  CanvasScreenMatchMode screenMatchMode = CanvasScreenMatchMode::MatchWidthOrHeight;

  static void Reflect(TypeBuilder<CanvasScaler>& type);

  // Pixels per canvas unit on a screen of that size.
  float ScaleFor(const Vector2& screenSize) const;

  // The platform reports the screen's safe area here; SafeArea panels fit themselves into it.
  static void SetSafeAreaInsets(const SafeAreaInsets& insets);
  static const SafeAreaInsets& GetSafeAreaInsets();
};

}  // namespace engine
