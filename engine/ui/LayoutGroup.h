#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"

namespace engine {

template <class T>
class TypeBuilder;

enum class LayoutAxis : uint8_t { Vertical, Horizontal, Grid };
enum class LayoutAlignment : uint8_t {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

// Places the active child elements one after another: a column (Vertical), a row (Horizontal) or a grid of
// equal cells filled row by row. Children keep their own size along the axis; controlChildWidth /
// controlChildHeight stretch them across it (a list of full-width rows). The block of children is aligned
// inside the padded rectangle by childAlignment.
class LayoutGroup : public Component {
 public:
  std::string TypeName() const override { return "LayoutGroup"; }

  LayoutAxis axis = LayoutAxis::Vertical;
  Vector4 padding{0.0f};  // left, right, top, bottom
  Vector2 spacing{0.0f};  // between columns (x) and rows (y)
  LayoutAlignment childAlignment = LayoutAlignment::UpperLeft;
  bool controlChildWidth = false;
  bool controlChildHeight = false;
  Vector2 cellSize{100.0f, 100.0f};  // grid
  int constraintCount = 0;           // grid columns; 0: as many as fit the width

  static void Reflect(TypeBuilder<LayoutGroup>& type);

  // Sets the children's anchors, sizes and anchored positions from this object's current rectangle.
  void Arrange();
};

}  // namespace engine
