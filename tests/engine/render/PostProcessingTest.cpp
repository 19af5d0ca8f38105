// A camera's post-processing: FXAA over its own picture, on only when the camera asks for both.
#include <gtest/gtest.h>

#include "engine/core/Rotation.h"
#include "tests/engine/render/GlTestScene.h"

namespace {

using engine::AntialiasingMode;
using engine::Color;
using engine::Vector3;
using render_testing::GlTestScene;
using render_testing::MakeBox;
using render_testing::Unlit;

// Draws a white square tilted against the pixel grid and counts the pixels whose red lies between
// background and white: a hard edge leaves none, a smoothed one more than twenty. One test takes a
// screen camera through the four combinations of post-processing and FXAA; the other turns both on
// only for a camera that draws into a texture, then reads the texture and the screen apart. The
// counts of zero need a frame drawn without multisampling, which would blend edges too.
class PostProcessingTest : public GlTestScene {
 protected:
  // Pixels between the white square's and the background's brightness: an edge blended with what is behind.
  static int PartlyCovered(const std::vector<uint8_t>& pixels) {
    int count = 0;
    // Red alone decides: it is the first of a pixel's four bytes, 0 in the background and 255 in
    // the square. An even blend of about 128 counts; 20 and 235 themselves do not.
    for (size_t i = 0; i < pixels.size(); i += 4) count += pixels[i] > 20 && pixels[i] < 235;
    return count;
  }
  int PartlyCoveredOnScreen() const {
    int width = 0, height = 0;
    return PartlyCovered(renderer->ReadFramePixels(width, height));
  }
};

TEST_F(PostProcessingTest, FxaaSoftensHardEdgesOnlyWithPostProcessingAndFxaaBothOn) {
  engine::Camera& camera = AddCamera(Vector3(0, 0, -5), Vector3(0, 0, 0));
  engine::MeshRenderer& tilted = AddObject("Tilted", MakeBox(Vector3(2.0f, 2.0f, 0.1f)), Unlit(Color(1)), Vector3(0));
  // Turned 30° so the edges cut across pixel rows and columns; an upright edge could lie along
  // them and leave nothing to smooth.
  tilted.GetTransform().SetRotation(engine::Rotation::Euler(0, 0, 30));
  struct Case {
    bool postProcessing;
    AntialiasingMode mode;
    bool smooth;
  };
  const Case cases[] = {{false, AntialiasingMode::None, false},
                        {true, AntialiasingMode::None, false},
                        {false, AntialiasingMode::FXAA, false},
                        {true, AntialiasingMode::FXAA, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "post-processing " << c.postProcessing << ", FXAA "
                                    << (c.mode == AntialiasingMode::FXAA));
    camera.renderPostProcessing = c.postProcessing;
    camera.antialiasing = c.mode;
    DrawFrame();
    EXPECT_EQ(renderer->Stats().postProcessPasses, c.smooth ? 1 : 0);
    if (c.smooth) EXPECT_GT(PartlyCoveredOnScreen(), 20);
    else EXPECT_EQ(PartlyCoveredOnScreen(), 0);
    // Away from edges the picture is as drawn.
    EXPECT_EQ(At(WIDTH / 2, HEIGHT / 2).r, 255);
    EXPECT_EQ(At(2, 2).b, 51);
    EXPECT_EQ(At(2, 2).r, 0);
  }
}

TEST_F(PostProcessingTest, ATextureCameraSmoothsItsOwnPictureAndNotTheScreens) {
  AddCamera(Vector3(0, 0, -5), Vector3(0, 0, 0));
  engine::RenderTexture picture(64, 64);
  engine::SceneObject& object = Create("Picture camera");
  object.GetTransform().SetPosition(Vector3(0, 0, -5));
  auto& pictureCamera = object.AddComponent<engine::Camera>();
  pictureCamera.clearFlags = engine::CameraClearFlags::SolidColor;
  pictureCamera.backgroundColor = Color(0, 0, 0, 1);
  // The camera keeps the address of a local, so the texture has to outlive the frames drawn with
  // it.
  pictureCamera.targetTexture = &picture;
  pictureCamera.renderPostProcessing = true;
  pictureCamera.antialiasing = AntialiasingMode::FXAA;
  engine::MeshRenderer& tilted = AddObject("Tilted", MakeBox(Vector3(2.0f, 2.0f, 0.1f)), Unlit(Color(1)), Vector3(0));
  tilted.GetTransform().SetRotation(engine::Rotation::Euler(0, 0, 30));
  DrawFrame();
  EXPECT_GT(PartlyCovered(renderer->TextureTarget(picture)->ReadPixels()), 20);
  // Both cameras see the same square from the same place, so a pass that reached the screen would
  // show as blended pixels here.
  EXPECT_EQ(PartlyCoveredOnScreen(), 0);
}

}  // namespace
