#pragma once
#include <array>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/ui/UiRect.h"

namespace engine {

template <class T>
class TypeBuilder;

// The rectangle of an interface element, placed inside its parent's rectangle. The anchors are fractions of
// the parent's rectangle (min = max: a point, the element keeps its size; apart: the element stretches with
// the parent); sizeDelta is the size beyond what the anchors span and anchoredPosition moves the pivot away
// from the anchors' pivot-weighted point. Layout writes the pivot's place into the object's local position, so
// the object's world position is the pivot on the screen in pixels and its rotation and scale turn and scale
// the drawn rectangle. Moving the object's transform in code moves the anchored position with it.
class RectTransform : public Component {
 public:
  std::string TypeName() const override { return "RectTransform"; }

  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 sizeDelta{100.0f, 100.0f};
  Vector2 anchoredPosition{0.0f, 0.0f};

  static void Reflect(TypeBuilder<RectTransform>& type);

  // The rectangle in the object's own space, around the pivot (as of the last layout).
  const UiRect& Rect() const { return rect; }
  Vector2 Size() const { return rect.Size(); }
  // The four corners on the screen in pixels (bottom-left, top-left, top-right, bottom-right).
  std::array<Vector3, 4> WorldCorners() const;
  // The axis-aligned bounds of the corners on the screen, in pixels.
  UiRect ScreenRect() const;
  // Whether a screen point (pixels, y up) falls inside the rectangle, turned and scaled as drawn.
  bool ContainsScreenPoint(const Vector2& screenPoint) const;
  // Where a screen point meets the rectangle's plane, in world (screen) space; false when the plane is seen
  // edge-on. Interface canvases are drawn straight onto the screen, so the press camera is not needed.
  bool ScreenPointToWorldPointInRectangle(const Vector2& screenPoint, Vector3& worldPoint) const;
  // Whether a ray in the world (from a camera, onto a world-space canvas) meets the rectangle in front of
  // its origin, and how far along the ray.
  bool RaycastRectangle(const Vector3& origin, const Vector3& direction, float& distance) const;

  // Sets the size so that it spans width × height whatever the anchors are.
  void SetSize(const Vector2& size);

  // Places the rectangle inside parentRect (the parent's Rect(), in the parent's own space) and writes the
  // pivot's place into the local position. Called by the interface's layout pass.
  void ApplyLayout(const UiRect& parentRect);
  // For the root of a canvas: the rectangle is given outright, in the canvas object's own space.
  void ApplyRootRect(const Vector2& size);

 private:
  // Distance along the ray to the rectangle's plane (negative behind the origin); false when edge-on.
  bool RayToPlane(const Vector3& origin, const Vector3& direction, float& distance) const;

  UiRect rect{-50.0f, -50.0f, 100.0f, 100.0f};
  Vector2 writtenPosition{0.0f};
  bool laidOut = false;
};

}  // namespace engine
