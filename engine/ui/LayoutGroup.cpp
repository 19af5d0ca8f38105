/*
 * Arranges children in three steps: gather the active ones that have a RectTransform, work out
 * sizes and offsets inside a block measured right and down from its top-left, then align that
 * block in the padded area and convert to anchored positions. It reads this object's laid-out
 * rectangle, so that must be current before Arrange runs. The children's own rectangles change
 * only when ApplyLayout next runs on them.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void LayoutGroup::Reflect(TypeBuilder<LayoutGroup>& type) {
  type.Field("axis", &LayoutGroup::axis, LayoutAxis::Vertical)
      .Field("padding", &LayoutGroup::padding, Vector4(0.0f))
      .Field("spacing", &LayoutGroup::spacing, Vector2(0.0f))
      .Field("childAlignment", &LayoutGroup::childAlignment, LayoutAlignment::UpperLeft)
      .Field("controlChildWidth", &LayoutGroup::controlChildWidth, false)
      .Field("controlChildHeight", &LayoutGroup::controlChildHeight, false)
      .Field("cellSize", &LayoutGroup::cellSize, Vector2(100.0f))
      .Field("constraintCount", &LayoutGroup::constraintCount, 0);
}

void LayoutGroup::Arrange() {
  const RectTransform* own = GetComponent<RectTransform>();
  if (!own) return;
  std::vector<RectTransform*> children;
  for (const auto& child : GetSceneObject().Children())
    if (child->ActiveSelf() && !child->IsDestroyed())
      if (RectTransform* rect = child->GetComponent<RectTransform>()) children.push_back(rect);
  if (children.empty()) return;

  const UiRect& area = own->Rect();
  // Padding larger than the rectangle leaves an inner size of zero, not a negative one.
  const float innerWidth = std::max(area.width - padding.x - padding.y, 0.0f);
  const float innerHeight = std::max(area.height - padding.z - padding.w, 0.0f);

  // Each child's size and its top-left corner inside the block, measured right and down.
  std::vector<Vector2> sizes(children.size());
  std::vector<Vector2> offsets(children.size());
  Vector2 block(0.0f);
  if (axis == LayoutAxis::Grid) {
    // With no fixed count, n columns need n cells and n - 1 gaps, so one spacing is added to the
    // width before dividing. An inner width of 320 with cells of 100 and spacing 10 gives 330 /
    // 110 = 3 columns. At least one column is kept even when no cell fits.
    int columns = constraintCount;
    if (columns <= 0)
      columns =
          std::max(1, static_cast<int>(std::floor((innerWidth + spacing.x) / std::max(cellSize.x + spacing.x, 1e-3f))));
    const int count = static_cast<int>(children.size());
    // Rounds up so that a partly filled last row counts: 7 children in 3 columns take 3 rows.
    const int rows = (count + columns - 1) / columns;
    // Two children in a five-column grid are aligned as a block two columns wide.
    const int usedColumns = std::min(columns, count);
    for (int i = 0; i < count; ++i) {
      const int column = i % columns;
      const int row = i / columns;
      sizes[i] = cellSize;
      offsets[i] = Vector2(static_cast<float>(column) * (cellSize.x + spacing.x),
                           static_cast<float>(row) * (cellSize.y + spacing.y));
    }
    block = Vector2(static_cast<float>(usedColumns) * cellSize.x + static_cast<float>(usedColumns - 1) * spacing.x,
                    static_cast<float>(rows) * cellSize.y + static_cast<float>(rows - 1) * spacing.y);
  } else {
    const bool vertical = axis == LayoutAxis::Vertical;
    float along = 0.0f;
    for (size_t i = 0; i < children.size(); ++i) {
      // The child's own size in this rectangle (its anchors may still stretch before the first arrangement).
      const RectTransform& child = *children[i];
      // After the first arrangement both anchors coincide, so the span term is zero and sizeDelta
      // alone gives the same size again.
      Vector2 size = (child.anchorMax - child.anchorMin) * area.Size() + child.sizeDelta;
      if (controlChildWidth && vertical) size.x = innerWidth;
      if (controlChildHeight && !vertical) size.y = innerHeight;
      sizes[i] = size;
      offsets[i] = vertical ? Vector2(0.0f, along) : Vector2(along, 0.0f);
      along += (vertical ? size.y : size.x) + (vertical ? spacing.y : spacing.x);
      // along already includes the gap after this child, which must not count towards the block's
      // length.
      block = vertical ? Vector2(std::max(block.x, size.x), along - spacing.y)
                       : Vector2(along - spacing.x, std::max(block.y, size.y));
    }
  }

  const int alignment = static_cast<int>(childAlignment);
  const int alignmentColumn = alignment % 3;  // 0 left, 1 centre, 2 right
  const int alignmentRow = alignment / 3;     // 0 top, 1 middle, 2 bottom
  const float horizontalShare = static_cast<float>(alignmentColumn) * 0.5f;
  const float verticalShare = static_cast<float>(alignmentRow) * 0.5f;
  // A block larger than the inner area makes the difference negative: it then overflows at the far
  // side, both sides or the near side, according to the alignment.
  const Vector2 blockOrigin(padding.x + (innerWidth - block.x) * horizontalShare,
                            padding.z + (innerHeight - block.y) * verticalShare);
  for (size_t i = 0; i < children.size(); ++i) {
    RectTransform& child = *children[i];
    // Cross-axis alignment of a narrower child inside a column or row.
    Vector2 offset = offsets[i];
    // In a column 200 wide, a centred child 100 wide moves right by 100 × 0.5 = 50.
    if (axis == LayoutAxis::Vertical) offset.x += (block.x - sizes[i].x) * horizontalShare;
    if (axis == LayoutAxis::Horizontal) offset.y += (block.y - sizes[i].y) * verticalShare;
    const Vector2 topLeft = blockOrigin + offset;
    child.anchorMin = child.anchorMax = Vector2(0.0f, 1.0f);
    child.sizeDelta = sizes[i];
    // Offsets run down but anchored positions run up from the parent's top edge, hence the minus
    // sign. A child 40 high at offset 10 with pivot 0.5 gets y = -(10 + 20) = -30.
    child.anchoredPosition =
        Vector2(topLeft.x + child.pivot.x * sizes[i].x, -(topLeft.y + (1.0f - child.pivot.y) * sizes[i].y));
  }
}

}  // namespace engine
