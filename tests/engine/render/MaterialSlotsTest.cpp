// Several materials on one renderer: a mesh's sub-meshes, the model recipes' material slots, and the sketch
// material that replaces every slot.
#include <gtest/gtest.h>

#include "engine/reflect/AssetRegistry.h"
#include "engine/render/Light.h"
#include "engine/render/MaterialAsset.h"
#include "engine/render/ModelBuilder.h"
#include "engine/render/RenderTypes.h"
#include "tests/engine/render/GlTestScene.h"
#include "tests/engine/render/ShippedContentFiles.h"

namespace {

using engine::Color;
using engine::MeshData;
using engine::ModelPart;
using engine::SubMesh;
using engine::Vector3;
using render_testing::GlTestScene;
using render_testing::Pixel;
using render_testing::Unlit;

// The size is left at the part's default; the tests tell boxes apart by position, colour and slot.
ModelPart Box(const Vector3& position, const Color& color, int slot) {
  ModelPart part;
  part.shape = engine::ModelShape::Box;
  part.position = position;
  part.color = color;
  part.materialSlot = slot;
  return part;
}

TEST(MaterialSlotsTest, RecipePartsOfASlotFormItsSubMeshInSlotOrder) {
  std::optional<engine::ModelBuilder::Problem> problem;
  const MeshData single =
      engine::ModelBuilder::Build({Box({0, 0, 0}, Color(1), 0), Box({2, 0, 0}, Color(1), 0)}, problem);
  ASSERT_FALSE(problem);
  EXPECT_TRUE(single.subMeshes.empty()) << "one slot: the mesh as it always was";

  // Slot 2 first, nothing in slot 1, two parts in slot 0.
  const MeshData mesh =
      engine::ModelBuilder::Build({Box({4, 0, 0}, Color(0, 0, 1, 1), 2), Box({0, 0, 0}, Color(1, 0, 0, 1), 0),
                                   Box({2, 0, 0}, Color(1, 0, 0, 1), 0)},
                                  problem);
  ASSERT_FALSE(problem);
  // 6 faces of 2 triangles with 3 indices each.
  const uint32_t boxIndices = 36;
  // Each pair is a first index and a count. Slot 0 holds two boxes, {0, 72}; the unused slot 1
  // keeps an empty range, {72, 0}; slot 2 follows with {72, 36}. Without the empty entry, slot 2's
  // box would move to sub-mesh 1 and draw in the wrong material.
  EXPECT_EQ(mesh.subMeshes,
            (std::vector<SubMesh>{{0, 2 * boxIndices}, {2 * boxIndices, 0}, {2 * boxIndices, boxIndices}}));
  for (size_t i = 0; i < mesh.indices.size(); ++i) {
    const bool inLast = i >= 2 * boxIndices;
    // The slot 2 box is centred at x = 4 and the others at 0 and 2, so x > 3 identifies it. Its
    // triangles must come last in the index list although its part was given first.
    EXPECT_EQ(mesh.positions[mesh.indices[i]].x > 3.0f, inLast) << "index " << i;
  }

  // 16 is the first slot past the limit. The first part is valid, so the problem has to name
  // parts[1].
  const MeshData refused =
      engine::ModelBuilder::Build({Box({0, 0, 0}, Color(1), 0), Box({0, 0, 0}, Color(1), 16)}, problem);
  ASSERT_TRUE(problem);
  EXPECT_EQ(problem->field, "parts[1].materialSlot");
  EXPECT_EQ(problem->message, "must be from 0 to 15");
}

class MaterialSlotPixels : public GlTestScene {
 protected:
  // Two squares facing the camera, the left one sub-mesh 0 and the right one sub-mesh 1.
  static std::shared_ptr<engine::Mesh> TwoSquares() {
    // No normals are set, as the squares are drawn with unlit materials, which take no light.
    auto mesh = std::make_shared<engine::Mesh>("two squares");
    mesh->SetPositions(
        {{-2, -1, 0}, {-0.2f, -1, 0}, {-0.2f, 1, 0}, {-2, 1, 0}, {0.2f, -1, 0}, {2, -1, 0}, {2, 1, 0}, {0.2f, 1, 0}});
    mesh->SetColors(std::vector<Color>(8, Color(1)));
    // Clockwise as the camera at −z sees them: the front.
    mesh->SetIndices({0, 2, 1, 0, 3, 2, 4, 6, 5, 4, 7, 6});
    // First index and count: each square is two triangles, so six indices, and the ranges have to
    // follow the order of the index list above.
    mesh->SetSubMeshes({{0, 6}, {6, 6}});
    return mesh;
  }
  // Dereferences the main camera unchecked, so a test must call AddCamera before it samples
  // anything.
  Pixel AtWorld(const Vector3& point) const { return AtScreenPoint(engine::Camera::Main()->WorldToScreenPoint(point)); }
};

TEST_F(MaterialSlotPixels, EachSubMeshDrawsInItsOwnMaterialAndCopiesBatchPerSubMesh) {
  AddCamera(Vector3(0, 0, -6), Vector3(0, 0, 0));
  auto mesh = TwoSquares();
  auto red = Unlit(Color(1, 0, 0, 1));
  auto green = Unlit(Color(0, 1, 0, 1));
  // Created without a material; SetSharedMaterials supplies one per sub-mesh before the frame is
  // drawn. The squares are 2 high, so offsets of ±1.2 leave a gap of 0.4 between the two objects.
  engine::MeshRenderer& two = AddObject("Two", mesh, nullptr, Vector3(0, 1.2f, 0));
  engine::MeshRenderer& copy = AddObject("Copy", mesh, nullptr, Vector3(0, -1.2f, 0));
  two.SetSharedMaterials({red, green});
  copy.SetSharedMaterials({red, green});
  DrawFrame();
  for (float y : {1.2f, -1.2f}) {
    const Pixel left = AtWorld(Vector3(-1, y, 0)), right = AtWorld(Vector3(1, y, 0));
    EXPECT_EQ(left.r, 255);
    EXPECT_EQ(left.g, 0);
    EXPECT_EQ(right.g, 255);
    EXPECT_EQ(right.r, 0);
  }
  // The copies share mesh and materials, so each sub-mesh is drawn once for both. An object counts
  // as an instance once per sub-mesh: 2 draws · 2 objects = 4 instances, and with 2 triangles each
  // that makes 8.
  EXPECT_EQ(renderer->Stats().drawCalls, 2) << "one instanced draw per sub-mesh";
  EXPECT_EQ(renderer->Stats().instancesDrawn, 4);
  EXPECT_EQ(renderer->Stats().triangles, 8);

  // Fewer materials than sub-meshes: the rest draw in the last one (one material: the whole mesh in one draw).
  two.GetSceneObject().SetActive(false);
  copy.GetSceneObject().SetActive(false);
  // A single material for a mesh with two sub-meshes: both squares must come out blue, and in one
  // draw rather than two.
  AddObject("Single", mesh, Unlit(Color(0, 0, 1, 1)), Vector3(0));
  DrawFrame();
  EXPECT_EQ(AtWorld(Vector3(-1, 0, 0)).b, 255);
  EXPECT_EQ(AtWorld(Vector3(1, 0, 0)).b, 255);
  EXPECT_EQ(renderer->Stats().drawCalls, 1);
}

// The shipped sketch material, put in every slot as the build screen's pictures do: the parts' own colours
// are gone, and what is left is paper and pencil (grey).
TEST_F(MaterialSlotPixels, TheSketchMaterialIgnoresThePartsColours) {
  engine::RegisterRenderTypes();
  engine::AssetRegistry assets;
  const engine::LoadResult loaded = assets.LoadFiles(render_testing::ShippedContentFiles({"materials/Sketch.json"}));
  // The message guards against an empty error list, since front() on an empty vector is undefined.
  ASSERT_TRUE(loaded.ok) << (loaded.errors.empty() ? "" : loaded.errors.front());
  // The asset is found by its path without the .json extension.
  const auto* sketch = assets.Find<engine::MaterialAsset>("materials/Sketch");
  ASSERT_NE(sketch, nullptr);

  engine::SceneObject& sun = Create("Sun");
  // The light travels down and towards +z, so it falls on the faces at z = −0.5 that look at the
  // camera and are sampled below.
  sun.GetTransform().SetForward(glm::normalize(Vector3(0.3f, -1, 1)));
  sun.AddComponent<engine::Light>();
  AddCamera(Vector3(0, 0, -6), Vector3(0, 0, 0));
  std::optional<engine::ModelBuilder::Problem> problem;
  const MeshData data = engine::ModelBuilder::Build(
      {Box({-1, 0, 0}, Color(1, 0, 0, 1), 0), Box({1, 0, 0}, Color(0, 0.8f, 0, 1), 1)}, problem);
  ASSERT_FALSE(problem);
  auto mesh = std::make_shared<engine::Mesh>(data, "two boxes");
  engine::MeshRenderer& model = AddObject("Model", mesh, nullptr, Vector3(0));
  // Plain white unlit materials let the parts' own colours through. This first frame is the
  // control: it shows that the two sampled points really hit a red box and a green one before the
  // sketch material takes over.
  model.SetSharedMaterials({Unlit(Color(1)), Unlit(Color(1))});
  DrawFrame();
  ASSERT_EQ(AtWorld(Vector3(-1, 0, -0.5f)).r, 255);
  ASSERT_EQ(AtWorld(Vector3(1, 0, -0.5f)).r, 0);

  // The list is sized by MaterialCount, here 2, so no slot keeps its old material and lets a
  // part's colour through.
  model.SetSharedMaterials(std::vector<std::shared_ptr<engine::Material>>(model.MaterialCount(), sketch->Get()));
  DrawFrame();
  for (float x : {-1.0f, 1.0f}) {
    const Pixel pixel = AtWorld(Vector3(x, 0, -0.5f));
    // Grey has nearly equal channels, so the differences stay small; the red box of the first
    // frame has r − g far above 24. The allowance leaves room for slightly tinted paper.
    EXPECT_LE(std::abs(pixel.r - pixel.g), 24) << "paper and pencil, not the part's colour, at x " << x;
    EXPECT_LE(std::abs(pixel.g - pixel.b), 24) << "at x " << x;
    // An average above 90 of 255 per channel, which also rules out a black face: that would pass
    // the two grey checks.
    EXPECT_GT(pixel.Brightness(), 3 * 90) << "a lit face is mostly paper";
  }
}

}  // namespace
