/*
 * Builds meshes from model parts and checks the geometry itself rather than any picture of it.
 * Cases lists a part per shape with bounds and volume worked out by hand, and the first test puts
 * each through the same checks, with Volume and UnmatchedEdges together showing that a mesh is
 * closed and faces outwards. The later tests cover merging several parts into one mesh and the
 * refusal of parts that break a limit, where the result must stay empty.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>

#include "engine/core/Rotation.h"
#include "engine/render/ModelBuilder.h"

namespace {

using engine::MeshData;
using engine::ModelPart;
using engine::ModelShape;
using engine::Vector2;
using engine::Vector3;

struct ShapeCase {
  const char* name;
  ModelPart part;
  Vector3 boundsMin;
  Vector3 boundsMax;
  // Zero means that no volume is compared; the mesh must still enclose a positive one.
  double volume;  // of the ideal solid; the faceted one is a little smaller for round shapes
  double volumeTolerance;
};

ModelPart Part(ModelShape shape) {
  ModelPart part;
  part.shape = shape;
  return part;
}

std::vector<ShapeCase> Cases() {
  constexpr double PI = 3.14159265358979;
  std::vector<ShapeCase> cases;
  ModelPart box = Part(ModelShape::Box);
  box.size = Vector3(1, 2, 3);
  cases.push_back({"box", box, {-0.5f, -1, -1.5f}, {0.5f, 1, 1.5f}, 6.0, 1e-4});
  ModelPart wedge = Part(ModelShape::Wedge);
  // Half of the 2 × 1 × 1 box around it, so a volume of 1.
  wedge.size = Vector3(2, 1, 1);
  cases.push_back({"wedge", wedge, {-1, -0.5f, -0.5f}, {1, 0.5f, 0.5f}, 1.0, 1e-4});
  ModelPart cylinder = Part(ModelShape::Cylinder);
  cylinder.radius = 1;
  cylinder.height = 2;
  // 64 is a multiple of four, which lets corners fall on the x and z axes and the bounds reach the
  // full radius. A 64-sided prism has about 0.16 % less volume than the true cylinder, well within
  // the 2 % allowed.
  cylinder.segments = 64;
  cases.push_back({"cylinder", cylinder, {-1, -1, -1}, {1, 1, 1}, PI * 2, 0.02});
  ModelPart cone = Part(ModelShape::Cone);
  cone.radius = 1;
  cone.height = 3;
  cone.segments = 64;
  cases.push_back({"cone", cone, {-1, -1.5f, -1}, {1, 1.5f, 1}, PI, 0.02});
  ModelPart sphere = Part(ModelShape::Sphere);
  sphere.radius = 1;
  sphere.segments = 64;
  sphere.rings = 32;
  cases.push_back({"sphere", sphere, {-1, -1, -1}, {1, 1, 1}, 4.0 / 3.0 * PI, 0.02});
  ModelPart capsule = Part(ModelShape::Capsule);
  capsule.radius = 0.5f;
  // The height includes both round ends: 3 − 2 · 0.5 leaves a cylinder 2 long, and the ends
  // together make one sphere of radius 0.5.
  capsule.height = 3;
  capsule.segments = 64;
  capsule.rings = 16;
  cases.push_back(
      {"capsule", capsule, {-0.5f, -1.5f, -0.5f}, {0.5f, 1.5f, 0.5f}, PI * 0.25 * 2 + 4.0 / 3.0 * PI * 0.125, 0.02});
  ModelPart ell = Part(ModelShape::Extrude);  // an L, clockwise: the builder turns it round
  // A 2 × 2 square less a 1 × 1 corner has area 3, and a depth of 0.5 gives 1.5. The depth is
  // centred on z = 0, while the profile keeps its own x and y.
  ell.profile = {{0, 0}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}};
  ell.depth = 0.5f;
  cases.push_back({"concave extrusion", ell, {0, 0, -0.25f}, {2, 2, 0.25f}, 1.5, 1e-4});
  ModelPart vase = Part(ModelShape::Lathe);  // top to bottom, open at both ends: capped
  vase.profile = {{0.5f, 2}, {1, 1}, {0.25f, 0.5f}, {1, 0}};
  vase.segments = 4;
  cases.push_back({"lathe", vase, {-1, 0, -1}, {1, 2, 1}, 0.0, 0.0});
  ModelPart ring = Part(ModelShape::Lathe);  // a closed profile: a square torus, no caps
  // With four segments the cross-section is a square with its corners at radius r, of area 2r².
  // The outer one less the inner one is 8 − 2 = 6, over a height of 1. This is exact, so the
  // tolerance is tight.
  ring.profile = {{1, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 0}};
  ring.segments = 4;
  cases.push_back({"closed lathe", ring, {-2, 0, -2}, {2, 1, 2}, (4.0 - 1.0) * 2.0, 1e-4});
  ModelPart mirrored = box;
  // A negative scale on one axis turns triangles inside out. Unless the builder reverses their
  // winding, the volume comes out as −6.
  mirrored.scale = Vector3(-1, 1, 1);
  mirrored.position = Vector3(10, 0, 0);
  cases.push_back({"mirrored box", mirrored, {9.5f, -1, -1.5f}, {10.5f, 1, 1.5f}, 6.0, 1e-4});
  ModelPart turned = box;
  turned.rotation = engine::Rotation::Euler(0, 90, 0);
  // Scale applies before rotation: 1 × 2 × 3 becomes 2 × 2 × 3, and the quarter turn about y then
  // swaps x and z to 3 × 2 × 2. In the other order x would be 6 long.
  turned.scale = Vector3(2, 1, 1);
  cases.push_back({"turned and stretched box", turned, {-1.5f, -1, -1}, {1.5f, 1, 1}, 12.0, 1e-3});
  return cases;
}

// Adds up the signed volumes of the tetrahedra between the origin and each triangle. For a closed
// mesh, the parts outside the solid cancel wherever the origin lies, and the sum is positive when
// the faces wind outwards. For an open mesh the number means nothing. Doubles keep the rounding
// small.
double Volume(const MeshData& mesh) {
  double volume = 0.0;
  for (size_t t = 0; t < mesh.indices.size(); t += 3) {
    const glm::dvec3 a = mesh.positions[mesh.indices[t]], b = mesh.positions[mesh.indices[t + 1]],
                     c = mesh.positions[mesh.indices[t + 2]];
    volume += glm::dot(a, glm::cross(b, c)) / 6.0;
  }
  return volume;
}

// Closed and consistently wound: every edge between two corners is walked once each way.
int UnmatchedEdges(const MeshData& mesh) {
  using Point = std::tuple<float, float, float>;
  // Edges are keyed by position, not by index, because flat shading repeats a corner for each
  // face. The coordinates are compared exactly, so neighbouring faces must compute a shared corner
  // to the same floats.
  std::map<std::pair<Point, Point>, int> edges;
  const auto key = [](const Vector3& v) { return Point(v.x, v.y, v.z); };
  for (size_t t = 0; t < mesh.indices.size(); t += 3) {
    for (int k = 0; k < 3; ++k) {
      const Point from = key(mesh.positions[mesh.indices[t + k]]);
      const Point to = key(mesh.positions[mesh.indices[t + (k + 1) % 3]]);
      // An edge adds one to its own direction and takes one from the reverse, so a neighbour that
      // walks it the other way brings both entries back to 0. An edge left open shows up twice in
      // the result, once per direction. A collapsed edge, with both ends equal, cancels itself.
      ++edges[{from, to}];
      --edges[{to, from}];
    }
  }
  int unmatched = 0;
  for (const auto& [edge, balance] : edges) unmatched += balance != 0;
  return unmatched;
}

TEST(ModelBuilderTest, EveryShapeIsClosedWithOutwardFlatNormalsValidIndicesAndTightBounds) {
  for (const ShapeCase& shape : Cases()) {
    SCOPED_TRACE(shape.name);
    MeshData mesh;
    ASSERT_FALSE(engine::ModelBuilder::AddPart(shape.part, mesh).has_value());
    ASSERT_GT(mesh.TriangleCount(), 0u);
    ASSERT_EQ(mesh.indices.size() % 3, 0u);
    ASSERT_EQ(mesh.normals.size(), mesh.VertexCount());
    ASSERT_EQ(mesh.colors.size(), mesh.VertexCount());
    // The estimate may be too high but must not be too low, or a model could pass a limit checked
    // against it and still exceed it.
    EXPECT_LE(mesh.TriangleCount(), engine::ModelBuilder::EstimateTriangles(shape.part));
    // Asserted before the loops below use the indices to read positions and normals, which would
    // otherwise run past the end.
    for (const uint32_t index : mesh.indices) ASSERT_LT(index, mesh.VertexCount());
    for (size_t t = 0; t < mesh.indices.size(); t += 3) {
      const Vector3 &a = mesh.positions[mesh.indices[t]], &b = mesh.positions[mesh.indices[t + 1]],
                    &c = mesh.positions[mesh.indices[t + 2]];
      const Vector3 winding = glm::cross(b - a, c - a);
      if (glm::length(winding) < 1e-7f) continue;  // a sliver of a fan has no direction of its own
      // Flat shading: each corner carries its face's normal, and it agrees with the winding.
      for (int k = 0; k < 3; ++k) {
        const Vector3& normal = mesh.normals[mesh.indices[t + k]];
        EXPECT_NEAR(glm::length(normal), 1.0f, 1e-4f);
        // 0.999 allows an angle of about 2.6° between the stored normal and the one the winding
        // gives.
        EXPECT_GT(glm::dot(normal, glm::normalize(winding)), 0.999f);
      }
    }
    EXPECT_EQ(UnmatchedEdges(mesh), 0);
    // Closed, consistently wound and of positive volume: every face points out.
    EXPECT_GT(Volume(mesh), 0.0);
    if (shape.volume > 0.0) {
      // The tolerance is relative to the volume; the small constant covers rounding.
      EXPECT_NEAR(Volume(mesh), shape.volume, shape.volume * shape.volumeTolerance + 1e-6);
    }
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_NEAR(mesh.boundsMin[axis], shape.boundsMin[axis], 1e-5f) << "axis " << axis;
      EXPECT_NEAR(mesh.boundsMax[axis], shape.boundsMax[axis], 1e-5f) << "axis " << axis;
    }
  }
}

TEST(ModelBuilderTest, PartsMergeIntoOneMeshWithTheirOwnColoursAndTheirOwnIndices) {
  ModelPart left = Part(ModelShape::Box);
  left.position = Vector3(-2, 0, 0);
  left.color = engine::Color(1, 0, 0, 1);
  ModelPart right = Part(ModelShape::Sphere);
  right.position = Vector3(3, 0, 0);
  right.color = engine::Color(0, 0, 1, 1);
  std::optional<engine::ModelBuilder::Problem> problem;
  const MeshData mesh = engine::ModelBuilder::Build({left, right}, problem);
  ASSERT_FALSE(problem.has_value());
  EXPECT_EQ(UnmatchedEdges(mesh), 0);
  // The left box spans x from −2.5 to −1.5 and the sphere from 2.5 to 3.5, so the sign of x below
  // tells which part a vertex came from and which colour it must have.
  EXPECT_EQ(mesh.boundsMin, Vector3(-2.5f, -0.5f, -0.5f));
  EXPECT_NEAR(mesh.boundsMax.x, 3.5f, 1e-6f);
  for (size_t v = 0; v < mesh.VertexCount(); ++v)
    EXPECT_EQ(mesh.colors[v], mesh.positions[v].x < 0.0f ? left.color : right.color);
  for (const uint32_t index : mesh.indices) ASSERT_LT(index, mesh.VertexCount());
  // A box's hull is its eight corners.
  MeshData box;
  ASSERT_FALSE(engine::ModelBuilder::AddPart(left, box).has_value());
  // The mesh holds more vertices than this, since each corner is repeated for the faces that meet
  // there; HullPoints has to merge the duplicates.
  EXPECT_EQ(box.HullPoints().size(), 8u);
}

TEST(ModelBuilderTest, OutOfRangePartsAreRefusedWithTheFieldAndTheBudgetHolds) {
  ModelPart huge = Part(ModelShape::Sphere);
  huge.segments = engine::ModelBuilder::MAX_SEGMENTS;
  huge.rings = engine::ModelBuilder::MAX_RINGS;
  // Counting two triangles per segment and ring, the division rounds down to the number of spheres
  // that fit, and one more goes over the limit. The refusal must therefore name the last part.
  std::vector<ModelPart> parts(engine::ModelBuilder::MAX_TRIANGLES / (huge.segments * huge.rings * 2) + 1, huge);
  std::optional<engine::ModelBuilder::Problem> problem;
  const MeshData mesh = engine::ModelBuilder::Build(parts, problem);
  ASSERT_TRUE(problem.has_value());
  EXPECT_EQ(problem->field, "parts[" + std::to_string(parts.size() - 1) + "]");
  EXPECT_EQ(problem->message, "the model would have more than 200000 triangles");
  // A refused build returns an empty mesh, not the parts that still fitted.
  EXPECT_EQ(mesh.VertexCount(), 0u);

  ModelPart flat = Part(ModelShape::Box);
  // A scale of zero would flatten the box to a sheet without volume.
  flat.scale = Vector3(1, 0, 1);
  MeshData untouched;
  const auto refused = engine::ModelBuilder::AddPart(flat, untouched);
  ASSERT_TRUE(refused.has_value());
  // AddPart sees a single part, so the field comes without the "parts[…]" prefix that Build puts
  // in front.
  EXPECT_EQ(refused->field, "scale");
  EXPECT_EQ(untouched.VertexCount(), 0u);
}

}  // namespace
