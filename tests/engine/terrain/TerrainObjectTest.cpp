/*
 * Checks that the different views of one height grid agree: the built mesh, the height sampled
 * from the terrain, and the surface the physics raycast hits. The same bumpy grid feeds the tests.
 * One fixture runs without a render system, where the terrain must create neither mesh nor
 * renderer. The other has one, and there the terrain is expected to add its own renderer and keep
 * its mesh and material up to date.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTarget.h"
#include "engine/terrain/Terrain.h"
#include "engine/terrain/TerrainCollider.h"
#include "engine/terrain/TerrainData.h"
#include "engine/terrain/TerrainMeshBuilder.h"
#include "tests/engine/render/GlTestScene.h"
#include "tests/support/HeadlessFixture.h"

namespace {
using engine::Vector3;

// A bumpy 17 × 17 grid over 64 × 10 × 64 with a flat floor (0) along its first row.
std::shared_ptr<engine::TerrainData> BumpyData() {
  auto data = std::make_shared<engine::TerrainData>();
  data->SetHeightmapResolution(17);
  data->SetSize(Vector3(64.0f, 10.0f, 64.0f));
  std::vector<float> heights(17 * 17);
  // Past the first row the values stay between 0.1 and 0.9, so none is clamped and only row 0 lies
  // on the floor.
  for (int z = 0; z < 17; ++z)
    for (int x = 0; x < 17; ++x)
      heights[static_cast<size_t>(z) * 17 + x] = z == 0 ? 0.0f : 0.5f + 0.4f * std::sin(0.7f * x) * std::cos(0.4f * z);
  data->SetHeights(heights);
  return data;
}

TEST(TerrainMeshBuilderTest, OneUpFacingVertexPerSampleWithTheDataNormalsAndAFloorColour) {
  const auto data = BumpyData();
  engine::TerrainMeshBuilder::Palette palette;
  palette.floorColor = engine::Color(0.1f, 0.2f, 0.9f, 1.0f);
  // With no jitter the vertex colours can be compared exactly with the floor colour.
  palette.colorJitter = 0.0f;
  const engine::MeshData mesh = engine::TerrainMeshBuilder::Build(*data, palette);

  // Neighbouring cells share their vertices: 17 samples a side give 289 vertices and 16 * 16 cells
  // of two triangles.
  ASSERT_EQ(mesh.VertexCount(), 17u * 17u);
  ASSERT_EQ(mesh.TriangleCount(), 16u * 16u * 2u);
  for (int z = 0; z < 17; z += 5) {
    for (int x = 0; x < 17; x += 3) {
      const size_t i = static_cast<size_t>(z) * 17 + x;
      // Samples are 64 / 16 = 4 units apart, hence the factor on x and z.
      EXPECT_EQ(mesh.positions[i], Vector3(4.0f * x, data->GetHeight(x, z), 4.0f * z));
      EXPECT_EQ(mesh.normals[i], data->GetSampleNormal(x, z));
      if (z == 0) EXPECT_EQ(mesh.colors[i], palette.floorColor);
      else EXPECT_NE(mesh.colors[i], palette.floorColor);
    }
  }
  for (size_t t = 0; t < mesh.indices.size(); t += 3) {
    const Vector3 a = mesh.positions[mesh.indices[t]], b = mesh.positions[mesh.indices[t + 1]],
                  c = mesh.positions[mesh.indices[t + 2]];
    // The cross product of two edges points up only if the winding is counter-clockwise seen from
    // above, so a flipped triangle fails here.
    ASSERT_GT(glm::cross(b - a, c - a).y, 0.0f) << "triangle " << t / 3 << " faces down";
  }
  EXPECT_EQ(mesh.boundsMax.x, 64.0f);
  EXPECT_EQ(mesh.boundsMax.z, 64.0f);
}

class TerrainObjectTest : public testing_support::HeadlessFixture {
 protected:
  // The physics system is in place before a test body adds colliders or casts rays.
  TerrainObjectTest() : physics(engine->AddSystem<engine::PhysicsSystem>()) {}
  engine::PhysicsSystem& physics;
};

TEST_F(TerrainObjectTest, TheSampledHeightAndTheColliderAgreeAndNothingIsMeshedWhereNothingDraws) {
  const auto data = BumpyData();
  engine::SceneObject& object = Create("Ground");
  // An offset on all three axes exposes a sampler that forgets to convert between world and local
  // coordinates.
  object.GetTransform().SetPosition(Vector3(100.0f, -3.0f, 20.0f));
  auto& terrain = object.AddComponent<engine::Terrain>();
  terrain.SetTerrainData(data);
  object.AddComponent<engine::TerrainCollider>().SetTerrainData(data);

  // A precondition for the checks that follow: they hold only while nothing draws.
  ASSERT_FALSE(engine::Terrain::Drawn());
  EXPECT_EQ(terrain.GetTerrainData(), data);
  EXPECT_EQ(terrain.GetMesh(), nullptr) << "no render system, no mesh";
  EXPECT_EQ(object.GetComponent<engine::MeshRenderer>(), nullptr);

  // The probes lie on the near x edge, inside the terrain, and close to the far edge at x = 164,
  // where local x is 63.9 of 64.
  for (const Vector3& probe :
       {Vector3(100.0f, 0.0f, 24.0f), Vector3(131.0f, 0.0f, 57.5f), Vector3(163.9f, 0.0f, 83.0f)}) {
    engine::RaycastHit hit;
    ASSERT_TRUE(engine::Physics::Raycast(probe + Vector3(0.0f, 100.0f, 0.0f), Vector3(0.0f, -1.0f, 0.0f), hit));
    // Bilinear sampling and the collider's triangles differ inside a cell only by the bumps' curvature.
    EXPECT_NEAR(hit.point.y, terrain.SampleHeight(probe), 0.35f) << probe.x << ", " << probe.z;
    // The collider samples in local coordinates and returns a local height, so the object's offset
    // is taken off x and z and put back on y. The tolerance is tight because both values come from
    // the collider itself.
    EXPECT_NEAR(hit.point.y,
                -3.0f + object.GetComponent<engine::TerrainCollider>()->SampleHeight(probe.x - 100.0f, probe.z - 20.0f),
                2e-3f);
  }
  // Exactly on sample (3, 5) there is nothing to interpolate, so the stored height must come back.
  EXPECT_FLOAT_EQ(terrain.SampleHeight(Vector3(100.0f + 4.0f * 3, 0.0f, 20.0f + 4.0f * 5)),
                  -3.0f + data->GetHeight(3, 5));
}

// The scene fixture supplies the render system that makes Terrain::Drawn() true.
class DrawnTerrainTest : public render_testing::GlTestScene {};

TEST_F(DrawnTerrainTest, WithARenderSystemTheTerrainDrawsItsMeshInItsMaterial) {
  ASSERT_TRUE(engine::Terrain::Drawn());
  AddCamera(Vector3(32.0f, 40.0f, -30.0f), Vector3(32.0f, 0.0f, 32.0f));
  engine::SceneObject& object = Create("Ground");
  auto& terrain = object.AddComponent<engine::Terrain>();
  auto material = std::make_shared<engine::Material>();
  // The template is set before the data, and the renderer checked below must still carry it.
  terrain.SetMaterialTemplate(material);
  terrain.SetTerrainData(BumpyData());

  // This local hides the fixture's member of the same name, which is why the frame statistics are
  // read through this->renderer.
  auto* renderer = object.GetComponent<engine::MeshRenderer>();
  ASSERT_NE(renderer, nullptr) << "the terrain draws through a renderer of its own";
  ASSERT_NE(terrain.GetMesh(), nullptr);
  EXPECT_EQ(renderer->mesh, terrain.GetMesh());
  EXPECT_EQ(renderer->mesh->Positions().size(), 17u * 17u);
  EXPECT_EQ(renderer->SharedMaterial(), material);
  // Clearing the template brings back the shared default material, not an empty slot.
  terrain.SetMaterialTemplate(nullptr);
  EXPECT_EQ(renderer->SharedMaterial(), engine::Terrain::DefaultMaterial());
  EXPECT_TRUE(renderer->SharedMaterial()->flatShading) << "shared vertices, low-poly faces";
  DrawFrame();
  EXPECT_EQ(this->renderer->Stats().renderersVisible, 1);

  // Data handed over without a mesh (built where nothing drew) leaves nothing stale on screen.
  terrain.SetTerrainData(BumpyData(), nullptr);
  EXPECT_EQ(renderer->mesh, nullptr);
}

}  // namespace
