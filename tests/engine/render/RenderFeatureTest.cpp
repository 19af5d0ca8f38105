// Renderer features: the pass a feature makes runs in the frames of the cameras that carry the feature, at
// its event, only while the feature is active, and goes when the feature does.
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/RenderFeature.h"
#include "engine/render/RenderPass.h"
#include "engine/render/RenderTexture.h"
#include "tests/engine/render/GlTestScene.h"

namespace {

using engine::Color;
using engine::Vector3;
using render_testing::GlTestScene;
using render_testing::MakeBox;
using render_testing::Unlit;

// Paints the camera's picture one colour before transparent objects.
class PaintPass : public engine::RenderPass {
 public:
  explicit PaintPass(bool* alive) : alive(alive) { *alive = true; }
  ~PaintPass() override { *alive = false; }
  engine::RenderPassEvent Event() const override { return engine::RenderPassEvent::BeforeTransparent; }
  bool ReadsTarget() const override { return false; }
  void Execute(const engine::RenderContext& context) override { context.renderer->ClearTarget(*context.target, color); }
  Color color{0.0f};

 private:
  bool* alive;
};

class PaintFeature : public engine::RenderFeature {
 public:
  explicit PaintFeature(bool* passAlive) : passAlive(passAlive) {}
  std::unique_ptr<engine::RenderPass> Create(engine::RenderSystem&) override {
    ++made;
    return std::make_unique<PaintPass>(passAlive);
  }
  void SetupRenderPasses(engine::RenderPass& pass, const engine::RenderContext&) override {
    static_cast<PaintPass&>(pass).color = color;
  }
  Color color{1.0f, 0.0f, 0.0f, 1.0f};
  int made = 0;
  bool* passAlive;
};

class RenderFeatureTest : public GlTestScene {};

TEST_F(RenderFeatureTest, AFeaturesPassRunsForTheCamerasCarryingItWhileActiveAndGoesWithIt) {
  renderer->SetAntialiasingSamples(4);
  engine::Camera& screen = AddCamera(Vector3(0, 0, -5), Vector3(0, 0, 0));
  engine::RenderTexture picture(32, 32);
  engine::SceneObject& other = Create("Picture camera");
  other.GetTransform().SetPosition(Vector3(0, 0, -5));
  auto& pictureCamera = other.AddComponent<engine::Camera>();
  pictureCamera.clearFlags = engine::CameraClearFlags::SolidColor;
  pictureCamera.backgroundColor = BACKGROUND;
  pictureCamera.targetTexture = &picture;
  // A see-through square in front: drawn after the pass, over its paint.
  auto glass = Unlit(Color(0.0f, 1.0f, 0.0f, 0.5f));
  glass->transparent = true;
  AddObject("Glass", MakeBox(Vector3(1.0f, 1.0f, 0.1f)), glass, Vector3(0));

  bool passAlive = false;
  auto feature = std::make_unique<PaintFeature>(&passAlive);
  screen.rendererFeatures.push_back(feature.get());
  struct Case {
    bool active;
    bool painted;
  };
  for (const Case& c : {Case{true, true}, Case{false, false}, Case{true, true}}) {
    SCOPED_TRACE(testing::Message() << "active " << c.active);
    feature->SetActive(c.active);
    feature->color = Color(c.active ? 1.0f : 0.5f, 0.0f, 0.0f, 1.0f);
    DrawFrame();
    const render_testing::Pixel corner = At(2, 2);
    EXPECT_EQ(corner.r, c.painted ? 255 : 0);
    EXPECT_EQ(renderer->Stats().featurePasses, c.painted ? 1 : 0);
    // The glass is drawn over the paint, blending with it.
    const render_testing::Pixel middle = At(WIDTH / 2, HEIGHT / 2);
    EXPECT_NEAR(middle.g, 128, 2);
    EXPECT_NEAR(middle.r, c.painted ? 128 : 0, 2);
    // The camera that does not carry it is left alone; a pass that reads nothing keeps smooth edges on.
    uint8_t texel[4];
    renderer->TextureTarget(picture)->ReadPixel(1, 1, texel);
    EXPECT_EQ(texel[0], 0);
    EXPECT_EQ(renderer->Stats().screenSamples, 4);
  }
  EXPECT_EQ(feature->made, 1) << "one pass per feature, made when first needed";

  // A feature that is gone leaves nothing behind: its pass is released at the next frame.
  EXPECT_TRUE(passAlive);
  feature.reset();
  DrawFrame();
  EXPECT_FALSE(passAlive);
  EXPECT_EQ(At(2, 2).r, 0);
}

}  // namespace
