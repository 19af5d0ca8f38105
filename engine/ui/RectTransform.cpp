/*
 * Computes an element's rectangle from its parent's and answers geometry questions about it.
 * ApplyLayout, or ApplyRootRect for a canvas root, sets the local rect that the other queries
 * read, so parents must be laid out before their children and queries see the last layout. Hit
 * tests intersect a ray with the rectangle's plane, then bring the point back into local space,
 * where rotation and scale no longer matter.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"

namespace engine {

void RectTransform::Reflect(TypeBuilder<RectTransform>& type) {
  type.Field("anchorMin", &RectTransform::anchorMin, Vector2(0.5f))
      .Field("anchorMax", &RectTransform::anchorMax, Vector2(0.5f))
      .Field("pivot", &RectTransform::pivot, Vector2(0.5f))
      .Field("sizeDelta", &RectTransform::sizeDelta, Vector2(100.0f))
      .Field("anchoredPosition", &RectTransform::anchoredPosition, Vector2(0.0f));
}

std::array<Vector3, 4> RectTransform::WorldCorners() const {
  const Matrix4& toWorld = GetTransform().LocalToWorldMatrix();
  const Vector2 corners[4] = {rect.Min(), {rect.x, rect.YMax()}, rect.Max(), {rect.XMax(), rect.y}};
  std::array<Vector3, 4> world;
  for (int i = 0; i < 4; ++i) world[i] = Vector3(toWorld * Vector4(corners[i], 0.0f, 1.0f));
  return world;
}

UiRect RectTransform::ScreenRect() const {
  const std::array<Vector3, 4> corners = WorldCorners();
  // Starting from a real corner avoids including the origin in the bounds by mistake.
  Vector2 low(corners[0]);
  Vector2 high(corners[0]);
  for (const Vector3& corner : corners) {
    low = glm::min(low, Vector2(corner));
    high = glm::max(high, Vector2(corner));
  }
  return {low.x, low.y, high.x - low.x, high.y - low.y};
}

bool RectTransform::RayToPlane(const Vector3& origin, const Vector3& direction, float& distance) const {
  const Transform& transform = GetTransform();
  const Vector3 normal = transform.Rotation() * Vector3(0.0f, 0.0f, 1.0f);
  const float facing = glm::dot(normal, direction);
  // A ray almost parallel to the plane would divide by nearly zero. The sign of facing is not
  // checked, so the plane is met from either side.
  if (std::abs(facing) < 1e-6f) return false;
  // Measured in lengths of direction, so it is a true distance only when direction has unit
  // length.
  distance = glm::dot(normal, transform.Position() - origin) / facing;
  return true;
}

bool RectTransform::ScreenPointToWorldPointInRectangle(const Vector2& screenPoint, Vector3& worldPoint) const {
  // The screen looks along +z onto the canvases: a ray from the point straight into the screen.
  const Vector3 origin(screenPoint, 0.0f);
  const Vector3 direction(0.0f, 0.0f, 1.0f);
  float distance = 0.0f;
  // A negative distance is accepted here, unlike in RaycastRectangle, so elements on either side
  // of z = 0 can be hit.
  if (!RayToPlane(origin, direction, distance)) return false;
  worldPoint = origin + direction * distance;
  return true;
}

bool RectTransform::RaycastRectangle(const Vector3& origin, const Vector3& direction, float& distance) const {
  if (!RayToPlane(origin, direction, distance) || distance < 0.0f) return false;
  const Vector3 local = GetTransform().InverseTransformPoint(origin + direction * distance);
  return rect.Contains(Vector2(local));
}

bool RectTransform::ContainsScreenPoint(const Vector2& screenPoint) const {
  Vector3 world;
  if (!ScreenPointToWorldPointInRectangle(screenPoint, world)) return false;
  const Vector3 local = GetTransform().InverseTransformPoint(world);
  return rect.Contains(Vector2(local));
}

void RectTransform::SetSize(const Vector2& size) {
  Vector2 parentSize(0.0f);
  if (const SceneObject* parent = GetSceneObject().Parent())
    if (const RectTransform* parentRect = parent->GetComponent<RectTransform>()) parentSize = parentRect->Size();
  // Solves ApplyLayout's size formula for sizeDelta. With anchors 0 and 1 in a parent 400 wide, a
  // width of 300 needs -100. Without a parent rectangle the span counts as zero. The rect itself
  // keeps its old size until the next layout.
  sizeDelta = size - (anchorMax - anchorMin) * parentSize;
}

void RectTransform::ApplyLayout(const UiRect& parentRect) {
  const Vector2 parentSize = parentRect.Size();
  const Vector2 anchorLow = parentRect.Min() + anchorMin * parentSize;
  const Vector2 anchorHigh = parentRect.Min() + anchorMax * parentSize;
  // In a parent from x = -200 to 200, anchors 0.25 and 0.75 span -100 to 100; a sizeDelta of 20
  // makes the width 220.
  const Vector2 size = anchorHigh - anchorLow + sizeDelta;
  Transform& transform = GetTransform();
  // Must be read before the new position is written, because a difference from writtenPosition is
  // what reveals an outside move. Until laidOut is set there is no earlier write to compare with.
  const Vector3 local = transform.LocalPosition();
  // Code that moved the object (drags, tweens) moved the element: keep that as its anchored position.
  if (laidOut && (local.x != writtenPosition.x || local.y != writtenPosition.y))
    anchoredPosition += Vector2(local) - writtenPosition;
  const Vector2 pivotPosition = anchorLow + (anchorHigh - anchorLow) * pivot + anchoredPosition;
  rect = UiRect{-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
  // Only x and y belong to the layout; the object's own z is kept.
  if (local.x != pivotPosition.x || local.y != pivotPosition.y)
    transform.SetLocalPosition(Vector3(pivotPosition, local.z));
  writtenPosition = pivotPosition;
  laidOut = true;
}

// Leaves the transform's position alone. Clearing laidOut stops a later ApplyLayout from taking
// the root's position for a move.
void RectTransform::ApplyRootRect(const Vector2& size) {
  rect = UiRect{-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
  sizeDelta = size;
  laidOut = false;
}

}  // namespace engine
