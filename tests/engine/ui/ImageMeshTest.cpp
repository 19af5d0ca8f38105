/*
 * Generates image meshes and judges them by total area and bounding box instead of by exact
 * vertices, so the way a shape is cut into triangles is free to change. Filled images must cover
 * the requested share from the right side, and sprites must keep their aspect or their borders.
 * The images are 200 × 200 around the centre of the screen at (640, 360), spanning x from 540 to
 * 740.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/Sprite.h"
#include "engine/ui/UiMesh.h"
#include "engine/ui/UiResources.h"
#include "tests/engine/ui/UiTestScene.h"

namespace engine {
namespace {

class ImageMesh : public ui_testing::UiTestScene {
 protected:
  // Lays out first, so that a size changed since the last call is in the mesh.
  UiMesh Populate(Image& image) {
    Layout();
    UiMesh mesh;
    image.Populate(mesh, UiDrawContext{&UiResources::Shared(), 1.0f});
    return mesh;
  }
  // Adds up half the absolute cross product of each triangle, so winding does not matter.
  // Overlapping triangles count twice, which makes overlaps show up as too much area. An empty
  // mesh gives 0, as the fill amount of 0 needs.
  static float Area(const UiMesh& mesh) {
    float area = 0.0f;
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
      const Vector2 a = mesh.vertices[mesh.indices[i]].position;
      const Vector2 b = mesh.vertices[mesh.indices[i + 1]].position;
      const Vector2 c = mesh.vertices[mesh.indices[i + 2]].position;
      area += 0.5f * std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
    }
    return area;
  }
  // Needs at least one vertex: without any, the starting limits would remain and give a negative
  // size.
  static UiRect Bounds(const UiMesh& mesh) {
    Vector2 low(1e9f), high(-1e9f);
    for (const UiVertex& vertex : mesh.vertices) {
      low = glm::min(low, vertex.position);
      high = glm::max(high, vertex.position);
    }
    return {low.x, low.y, high.x - low.x, high.y - low.y};
  }
};

TEST_F(ImageMesh, FillsCoverTheirShareOfTheRect) {
  Canvas& canvas = MakeCanvas("Canvas");
  Image& image = AddImage(canvas.GetSceneObject(), "Fill", {200, 200});
  image.type = ImageType::Filled;
  struct Case {
    FillMethod method;
    int origin;
    float amount;
    float share;
  } cases[] = {
      {FillMethod::Horizontal, 0, 0.3f, 0.3f}, {FillMethod::Horizontal, 1, 0.7f, 0.7f},
      {FillMethod::Vertical, 0, 0.5f, 0.5f},   {FillMethod::Radial360, 0, 0.25f, 0.25f},
      {FillMethod::Radial360, 2, 0.5f, 0.5f},  {FillMethod::Radial360, 3, 0.75f, 0.75f},
      {FillMethod::Radial360, 1, 1.0f, 1.0f},  {FillMethod::Radial360, 0, 0.125f, 0.125f},
      {FillMethod::Radial360, 0, 0.0f, 0.0f},
  };
  // The expected area is the share of 40000 square pixels, for example 5000 for an eighth of a
  // turn.
  for (const Case& c : cases) {
    image.fillMethod = c.method;
    image.fillOrigin = c.origin;
    image.fillAmount = c.amount;
    EXPECT_NEAR(Area(Populate(image)), c.share * 200.0f * 200.0f, 1.0f)
        << static_cast<int>(c.method) << " from " << c.origin << " at " << c.amount;
  }
  // Horizontal from the right keeps the right edge.
  image.fillMethod = FillMethod::Horizontal;
  image.fillOrigin = 1;
  image.fillAmount = 0.25f;
  const UiRect right = Bounds(Populate(image));
  // A quarter of 200 is 50 pixels, ending at the image's right edge.
  EXPECT_FLOAT_EQ(right.XMax(), 740.0f);
  EXPECT_FLOAT_EQ(right.width, 50.0f);
  // Clockwise from the top first covers the upper right quarter; counter-clockwise the upper left.
  image.fillMethod = FillMethod::Radial360;
  image.fillOrigin = 2;
  image.fillAmount = 0.25f;
  // Only the right half is touched, so the bounds start at the centre line; the other direction
  // ends there.
  EXPECT_FLOAT_EQ(Bounds(Populate(image)).x, 640.0f);
  image.fillClockwise = false;
  EXPECT_FLOAT_EQ(Bounds(Populate(image)).XMax(), 640.0f);
}

TEST_F(ImageMesh, PreserveAspectAndSlicedBorders) {
  Sprite wide;
  wide.width = 64;
  wide.height = 32;
  wide.border = Vector4(10.0f);
  wide.Rasterise();
  Canvas& canvas = MakeCanvas("Canvas");
  Image& image = AddImage(canvas.GetSceneObject(), "Image", {200, 200});
  image.sprite = &wide;
  image.preserveAspect = true;
  // 2:1 inside a square: full width, half height, centred.
  const UiRect fitted = Bounds(Populate(image));
  EXPECT_FLOAT_EQ(fitted.width, 200.0f);
  EXPECT_FLOAT_EQ(fitted.height, 100.0f);
  EXPECT_FLOAT_EQ(fitted.y, 360.0f - 50.0f);

  // Sliced: nine quads with the border kept at 10 units; smaller than the borders, they shrink together.
  image.preserveAspect = false;
  image.type = ImageType::Sliced;
  const UiMesh sliced = Populate(image);
  // Each quad has four vertices of its own, even where neighbours meet, hence 36.
  EXPECT_EQ(sliced.vertices.size(), 9u * 4u);
  // Finds the second column of vertices by skipping those at the left edge, x = 540, with half a
  // pixel of tolerance. The smallest x left is where the border ends.
  float leftColumn = 1e9f;
  for (const UiVertex& vertex : sliced.vertices)
    if (vertex.position.x > 540.0f + 0.5f) leftColumn = std::min(leftColumn, vertex.position.x);
  EXPECT_FLOAT_EQ(leftColumn, 550.0f);
  // Two borders of 10 do not fit in a width of 10, so they have to shrink.
  image.GetRectTransform()->sizeDelta = Vector2(10.0f, 40.0f);
  const UiMesh small = Populate(image);
  // Unshrunk borders would overlap or stick out and give more than 400.
  EXPECT_NEAR(Area(small), 10.0f * 40.0f, 0.01f);
  const UiRect bounds = Bounds(small);
  EXPECT_FLOAT_EQ(bounds.width, 10.0f);
}

}  // namespace
}  // namespace engine
