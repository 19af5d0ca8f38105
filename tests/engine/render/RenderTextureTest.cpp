// Cameras drawing into render textures: on request while inactive, through their own culling mask, with their
// own antialiasing; render textures from content.
#include <gtest/gtest.h>

#include "engine/core/Rotation.h"
#include "engine/reflect/AssetRegistry.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/RenderTypes.h"
#include "tests/engine/render/GlTestScene.h"

namespace {

using engine::Color;
using engine::Vector3;
using render_testing::GlTestScene;
using render_testing::MakeBox;
using render_testing::Unlit;

// Pairs a camera that draws into a texture with a way to read that texture back. The fixture's own
// AddCamera supplies the camera that is counted alongside it, so a test can tell the two apart
// through Stats().camerasDrawn.
class RenderTextureTest : public GlTestScene {
 protected:
  static constexpr int PICTURE_LAYER = 9;

  // The active flag goes to the scene object before the camera is added, so with false the camera
  // is never live and draws only on request. The camera keeps a pointer to the picture, which must
  // therefore outlive every DrawFrame that draws into it.
  engine::Camera& AddPictureCamera(engine::RenderTexture& picture, bool active) {
    engine::SceneObject& object = Create("Picture camera", nullptr, active);
    object.GetTransform().SetPosition(Vector3(0, 0, -5));
    auto& camera = object.AddComponent<engine::Camera>();
    camera.clearFlags = engine::CameraClearFlags::SolidColor;
    // White with zero alpha reads back as 255, 255, 255, 0, which differs from the 0, 0, 0, 0 of a
    // texture nothing has drawn into.
    camera.backgroundColor = Color(1, 1, 1, 0);
    camera.cullingMask = 1 << PICTURE_LAYER;
    camera.targetTexture = &picture;
    return camera;
  }
  std::array<int, 4> PictureAt(engine::RenderTexture& picture, int x, int y) {
    uint8_t rgba[4];
    renderer->TextureTarget(picture)->ReadPixel(x, y, rgba);
    return {rgba[0], rgba[1], rgba[2], rgba[3]};
  }
};

TEST_F(RenderTextureTest, AnInactiveCameraDrawsOnceEachTimeItIsAskedTo) {
  AddCamera(Vector3(0, 0, -5), Vector3(0, 0, 0));
  engine::RenderTexture picture(32, 32);
  engine::Camera& camera = AddPictureCamera(picture, false);
  engine::MeshRenderer& subject = AddObject("Subject", MakeBox(Vector3(1.0f)), Unlit(Color(1, 0, 0, 1)), Vector3(0));
  subject.GetSceneObject().SetLayer(PICTURE_LAYER);
  // A large green wall behind the subject, left off the picture layer. If the culling mask were
  // ignored, green would show where the clear colour is expected.
  AddObject("Scenery", MakeBox(Vector3(20.0f, 20.0f, 0.1f)), Unlit(Color(0, 1, 0, 1)), Vector3(0, 0, 4));

  DrawFrame();
  EXPECT_EQ(renderer->Stats().camerasDrawn, 1);
  EXPECT_EQ(PictureAt(picture, 16, 16), (std::array<int, 4>{0, 0, 0, 0})) << "never drawn: transparent";

  // Render() leaves a request that the next DrawFrame fulfils and clears. That frame counts two
  // cameras, the ordinary one and this one, and the frame after it counts one again.
  camera.Render();
  DrawFrame();
  EXPECT_EQ(renderer->Stats().camerasDrawn, 2);
  EXPECT_FALSE(camera.RenderRequested());
  EXPECT_EQ(PictureAt(picture, 16, 16), (std::array<int, 4>{255, 0, 0, 255}));
  EXPECT_EQ(PictureAt(picture, 1, 1), (std::array<int, 4>{255, 255, 255, 0}))
      << "its own clear, see-through; the scenery on another layer is not in it";

  // Moves the subject far to the side without asking for a drawing, so the red centre has to
  // survive this frame. After the next request the centre shows the clear colour, which proves
  // that the old picture is wiped and not drawn over.
  subject.GetTransform().SetPosition(Vector3(30, 0, 0));
  DrawFrame();
  EXPECT_EQ(renderer->Stats().camerasDrawn, 1);
  EXPECT_EQ(PictureAt(picture, 16, 16)[0], 255) << "kept as drawn until asked again";
  camera.Render();
  DrawFrame();
  EXPECT_EQ(PictureAt(picture, 16, 16), (std::array<int, 4>{255, 255, 255, 0}));
}

TEST_F(RenderTextureTest, AMultisampledTextureIsResolvedWithSmoothEdges) {
  AddCamera(Vector3(0, 0, -5), Vector3(0, 0, 0));
  engine::RenderTexture picture(48, 48);
  // Opaque black behind a white box makes the red channel a measure of coverage: 0 outside, 255
  // inside, and something between on a smoothed edge.
  AddPictureCamera(picture, true).backgroundColor = Color(0, 0, 0, 1);
  engine::MeshRenderer& tilted = AddObject("Tilted", MakeBox(Vector3(2.0f, 2.0f, 0.1f)), Unlit(Color(1)), Vector3(0));
  tilted.GetSceneObject().SetLayer(PICTURE_LAYER);
  // The tilt makes the edges cross pixels at a slant, so that many pixels are covered in part.
  tilted.GetTransform().SetRotation(engine::Rotation::Euler(0, 0, 30));
  // Steps through the RGBA bytes four at a time and counts red values from 21 to 234. With four
  // samples averaged, a pixel covered by one of them reads about 64 and is counted, while values
  // close to black or white are not.
  auto partlyCovered = [&] {
    const std::vector<uint8_t> pixels = renderer->TextureTarget(picture)->ReadPixels();
    int count = 0;
    for (size_t i = 0; i < pixels.size(); i += 4) count += pixels[i] > 20 && pixels[i] < 235;
    return count;
  };
  DrawFrame();
  EXPECT_EQ(partlyCovered(), 0);
  // Changed on a texture that has already been drawn into, so the renderer has to take up the new
  // sample count on the next frame.
  picture.antiAliasing = 4;
  DrawFrame();
  EXPECT_GT(partlyCovered(), 20);
  EXPECT_EQ(PictureAt(picture, 24, 24)[0], 255);
}

TEST(RenderTextureContentTest, LoadsWithItsSizeAndRefusesSizesOutOfRange) {
  engine::RegisterRenderTypes();
  engine::AssetRegistry assets;
  engine::LoadResult loaded =
      assets.LoadFiles({{"data/Plan.json", "content/data/Plan.json",
                         R"({"renderTexture": {"width": 640, "height": 320, "antiAliasing": 4}})"}});
  // The errors are checked for emptiness first because front() on an empty vector is undefined.
  ASSERT_TRUE(loaded.ok) << (loaded.errors.empty() ? "" : loaded.errors.front());
  const auto* plan = assets.Find<engine::RenderTexture>("data/Plan");
  ASSERT_NE(plan, nullptr);
  EXPECT_EQ(plan->Width(), 640);
  EXPECT_EQ(plan->Samples(), 4);
  // 640 / 320 = 2.
  EXPECT_FLOAT_EQ(plan->Aspect(), 2.0f);

  struct Case {
    const char* fields;
    const char* error;
  };
  const Case cases[] = {
      {R"("width": 0)", "content/data/Bad.json: width: the width must be from 1 to 8192"},
      {R"("height": 9000)", "content/data/Bad.json: height: the height must be from 1 to 8192"},
      {R"("antiAliasing": 3)", "content/data/Bad.json: antiAliasing: antiAliasing must be 1, 2, 4 or 8"},
  };
  // Each fragment is spliced into an otherwise valid file. Exactly one error is expected, made up
  // of the content path, the field and the rule it broke.
  for (const Case& bad : cases) {
    loaded = assets.LoadFiles(
        {{"data/Bad.json", "content/data/Bad.json", std::string(R"({"renderTexture": {)") + bad.fields + "}}"}});
    ASSERT_FALSE(loaded.ok) << bad.fields;
    ASSERT_EQ(loaded.errors.size(), 1u);
    EXPECT_EQ(loaded.errors[0], bad.error);
  }
}

}  // namespace
