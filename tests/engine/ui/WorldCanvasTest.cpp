#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/reflect/AssetRegistry.h"
#include "engine/reflect/Instantiate.h"
#include "engine/reflect/Prefab.h"
#include "engine/render/ImageFile.h"
#include "engine/render/RenderTarget.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTypes.h"
#include "engine/ui/WorldCanvasRenderPass.h"
#include "tests/engine/render/GlTestScene.h"

namespace engine {
namespace {

using render_testing::MakeBox;
using render_testing::Pixel;
using render_testing::Unlit;

// A camera 10 m in front of the origin looking at it; world-space canvases of 400 × 200 units at a scale of
// 0.02 (8 m × 4 m panels) in front of it.
class WorldCanvasTest : public render_testing::GlTestScene {
 protected:
  static constexpr int W = 640;
  static constexpr int H = 360;
  static constexpr float SCALE = 0.02f;

  void SetUp() override {
    GlTestScene::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    renderer->SetScreenSize(W, H);
    ui = &engine->AddSystem<UiSystem>(renderer);
    camera = &AddCamera(Vector3(0, 0, -10), Vector3(0, 0, 0));
  }

  Canvas& MakeWorldCanvas(const std::string& name, const Vector3& position) {
    SceneObject& object = Create(name);
    object.AddComponent<RectTransform>().sizeDelta = Vector2(400, 200);
    object.GetTransform().SetPosition(position);
    object.GetTransform().SetLocalScale(Vector3(SCALE));
    auto& canvas = object.AddComponent<Canvas>();
    canvas.renderMode = CanvasRenderMode::WorldSpace;
    return canvas;
  }
  // A child stretched between two anchors of its parent.
  SceneObject& AddStretched(SceneObject& parent, const std::string& name, Vector2 anchorMin, Vector2 anchorMax) {
    SceneObject& object = Create(name, &parent);
    auto& rect = object.AddComponent<RectTransform>();
    rect.anchorMin = anchorMin;
    rect.anchorMax = anchorMax;
    rect.sizeDelta = Vector2(0.0f);
    return object;
  }
  Pixel AtWorld(const Vector3& point) const { return AtScreenPoint(camera->WorldToScreenPoint(point)); }
  static bool IsBackground(const Pixel& p) { return p.r < 10 && p.g < 10 && p.b > 40 && p.b < 60; }

  UiSystem* ui = nullptr;
  Camera* camera = nullptr;
};

TEST_F(WorldCanvasTest, DrawsInTheSceneDepthTestedAndBlended) {
  Canvas& canvas = MakeWorldCanvas("Label", Vector3(0.0f));
  SceneObject& panel = canvas.GetSceneObject();
  // Left half red; right half: a white word above, green at half alpha below. World x runs −4..4, y −2..2.
  AddStretched(panel, "Red", Vector2(0, 0), Vector2(0.5f, 1)).AddComponent<Image>().color = Color(1, 0, 0, 1);
  auto& word = AddStretched(panel, "Word", Vector2(0.5f, 0.5f), Vector2(1, 1)).AddComponent<Text>();
  word.text = "Shed";
  word.fontSize = 60;
  word.color = Color(1, 1, 1, 1);
  SceneObject& faded = AddStretched(panel, "Faded", Vector2(0.5f, 0), Vector2(1, 0.5f));
  faded.AddComponent<Image>().color = Color(0, 1, 0, 1);
  faded.AddComponent<CanvasGroup>().alpha = 0.5f;
  // A blue box between the camera and part of the red half, and a yellow wall behind the whole panel.
  AddObject("Blocker", MakeBox(Vector3(1.0f, 1.0f, 0.2f)), Unlit(Color(0, 0, 1, 1)), Vector3(-2.0f, 1.0f, -3.0f));
  AddObject("Wall", MakeBox(Vector3(30.0f, 30.0f, 0.2f)), Unlit(Color(1, 1, 0, 1)), Vector3(0.0f, 0.0f, 3.0f));
  DrawFrame();

  const Pixel red = AtWorld(Vector3(-2.0f, -1.0f, 0.0f));
  EXPECT_TRUE(red.r == 255 && red.g == 0 && red.b == 0) << red.r << " " << red.g << " " << red.b;
  // The nearer box hides the panel; the wall behind shows only around it.
  const Pixel blocked = AtWorld(Vector3(-2.0f, 1.0f, -3.0f));
  EXPECT_TRUE(blocked.r == 0 && blocked.b == 255) << blocked.r << " " << blocked.g << " " << blocked.b;
  const Pixel wall = AtWorld(Vector3(-7.0f, 0.0f, 3.0f));
  EXPECT_TRUE(wall.r == 255 && wall.g == 255 && wall.b == 0);
  // Half-alpha green over the yellow wall: red halves, green stays full.
  const Pixel blend = AtWorld(Vector3(2.0f, -1.0f, 0.0f));
  EXPECT_NEAR(blend.r, 128, 3);
  EXPECT_EQ(blend.g, 255);

  // The word: white letters over the wall inside its rectangle, the wall between them, none of it outside.
  const Vector3 low = camera->WorldToScreenPoint(Vector3(0.0f, 0.0f, 0.0f));
  const Vector3 high = camera->WorldToScreenPoint(Vector3(4.0f, 2.0f, 0.0f));
  int white = 0;
  int wallBetween = 0;
  for (int y = static_cast<int>(low.y) + 1; y < static_cast<int>(high.y); ++y) {
    for (int x = static_cast<int>(low.x) + 1; x < static_cast<int>(high.x); ++x) {
      const Pixel p = At(x, y);
      white += p.b > 240 && p.r > 240 ? 1 : 0;
      wallBetween += p.b < 10 && p.r > 240 ? 1 : 0;
    }
  }
  EXPECT_GT(white, 300);
  EXPECT_GT(wallBetween, 300);
  const Pixel above = AtWorld(Vector3(2.0f, 2.3f, 0.0f));
  EXPECT_TRUE(above.r == 255 && above.g == 255 && above.b == 0);
  EXPECT_EQ(ui->WorldPass()->LastCanvasCount(), 1);
  EXPECT_EQ(ui->WorldPass()->LastDrawCalls(), 1);
  EXPECT_EQ(ui->Stats().drawCalls, 0);  // nothing on the screen's own interface
  if (const char* path = std::getenv("PEDALWING_UI_SCREENSHOT")) {
    int width = 0, height = 0;
    const std::vector<uint8_t> pixels = renderer->ReadFramePixels(width, height);
    std::string error;
    ASSERT_TRUE(ImageFile::WritePng(path, width, height, pixels, error)) << error;
  }

  // Turned 60° about the vertical, the panel follows its pose: its red half's middle is red where it went, and
  // the place where the red half's outer part stood straight on now shows the wall.
  panel.GetTransform().SetRotation(Rotation::Euler(0, 60, 0));
  DrawFrame();
  const Pixel vacated = AtWorld(Vector3(-3.5f, -1.0f, 0.0f));
  EXPECT_TRUE(vacated.r == 255 && vacated.g == 255 && vacated.b == 0)
      << vacated.r << " " << vacated.g << " " << vacated.b;
  const Pixel turned = AtWorld(panel.GetTransform().TransformPoint(Vector3(-100.0f, -50.0f, 0.0f)));
  EXPECT_TRUE(turned.r == 255 && turned.g == 0 && turned.b == 0) << turned.r << " " << turned.g << " " << turned.b;
}

TEST_F(WorldCanvasTest, NearerCanvasesDrawAndTakePointersFirst) {
  // Created far one last: drawing order alone would put it over the near one.
  Canvas& nearCanvas = MakeWorldCanvas("Near", Vector3(0.0f, 0.0f, -2.0f));
  SceneObject& nearImage = AddStretched(nearCanvas.GetSceneObject(), "NearRed", Vector2(0.25f), Vector2(0.75f));
  nearImage.AddComponent<Image>().color = Color(1, 0, 0, 1);
  Canvas& farCanvas = MakeWorldCanvas("Far", Vector3(0.0f));
  SceneObject& farImage = AddStretched(farCanvas.GetSceneObject(), "FarGreen", Vector2(0.0f), Vector2(1.0f));
  farImage.AddComponent<Image>().color = Color(0, 1, 0, 1);
  DrawFrame();
  const Pixel centre = At(W / 2, H / 2);
  EXPECT_TRUE(centre.r == 255 && centre.g == 0) << centre.r << " " << centre.g << " " << centre.b;
  EXPECT_EQ(ui->WorldPass()->LastDrawCalls(), 2);

  // Pointers: the near panel first, then the far one; beside the near one only the far one; off both, none.
  const EventSystem& events = ui->Events();
  std::vector<UiRaycastResult> hits = events.RaycastAll(Vector2(W / 2, H / 2));
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].object, &nearImage);
  EXPECT_EQ(hits[1].object, &farImage);
  const Vector3 beside = camera->WorldToScreenPoint(Vector3(3.5f, 0.0f, 0.0f));
  hits = events.RaycastAll(Vector2(beside));
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].object, &farImage);
  EXPECT_TRUE(events.RaycastAll(Vector2(5, 5)).empty());
  // A label that should not take pointers says so.
  farImage.GetComponent<Image>()->raycastTarget = false;
  EXPECT_TRUE(events.RaycastAll(Vector2(beside)).empty());

  // A screen canvas lies over every world canvas, for pointers as on the screen.
  SceneObject& overlay = Create("Overlay");
  overlay.AddComponent<RectTransform>();
  overlay.AddComponent<Canvas>();
  SceneObject& button = AddStretched(overlay, "Button", Vector2(0.0f), Vector2(1.0f));
  button.AddComponent<Image>().color = Color(1, 1, 1, 0.25f);
  DrawFrame();
  hits = events.RaycastAll(Vector2(W / 2, H / 2));
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].object, &button);
  EXPECT_EQ(hits[1].object, &nearImage);
  EXPECT_EQ(ui->Stats().drawCalls, 1);
}

TEST_F(WorldCanvasTest, KeepsAntialiasingAndFollowsTheCameraLayers) {
  Canvas& canvas = MakeWorldCanvas("Label", Vector3(0.0f));
  SceneObject& image = AddStretched(canvas.GetSceneObject(), "White", Vector2(0.0f), Vector2(1.0f));
  image.AddComponent<Image>().color = Color(1, 1, 1, 1);
  image.GetTransform().SetLocalRotation(Rotation::Euler(0, 0, 20));
  renderer->SetAntialiasingSamples(4);
  DrawFrame();
  int width = 0, height = 0;
  const std::vector<uint8_t> pixels = renderer->ReadFramePixels(width, height);
  int partlyCovered = 0;
  for (size_t i = 0; i < pixels.size(); i += 4) partlyCovered += pixels[i] > 20 && pixels[i] < 235;
  EXPECT_GT(partlyCovered, 20) << "the world pass only draws into the frame: multisampling stays on";
  EXPECT_EQ(At(W / 2, H / 2).r, 255);

  // A camera that does not draw the canvas's layer does not show it.
  canvas.GetSceneObject().SetLayer(5);
  camera->cullingMask = ~(1 << 5);
  DrawFrame();
  EXPECT_TRUE(IsBackground(At(W / 2, H / 2)));
  EXPECT_EQ(ui->WorldPass()->LastCanvasCount(), 0);
}

TEST_F(WorldCanvasTest, RenderModeComesFromContent) {
  RegisterUiTypes();
  AssetRegistry registry;
  const LoadResult loaded = registry.LoadFiles({{"prefabs/Label.json", "content/prefabs/Label.json", R"({"prefab": {
      "name": "Label", "transform": {"scale": 0.02},
      "components": [{"type": "RectTransform", "fields": {"sizeDelta": [400, 200]}}, {"type": "Canvas", "fields": {"renderMode": "worldSpace"}}],
      "children": [{"name": "Fill", "components": [
          {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
          {"type": "Image", "fields": {"color": "#ff0000"}}]}]}})"}});
  ASSERT_TRUE(loaded.ok) << (loaded.errors.empty() ? std::string() : loaded.errors.front());
  SceneObject* label = Instantiate(*registry.Find<Prefab>("prefabs/Label"));
  ASSERT_NE(label, nullptr);
  ASSERT_TRUE(label->GetComponent<Canvas>()->IsWorldSpace());
  DrawFrame();
  EXPECT_EQ(AtWorld(Vector3(3.5f, 1.5f, 0.0f)).r, 255);
  EXPECT_TRUE(IsBackground(AtWorld(Vector3(4.5f, 0.0f, 0.0f))));
}

}  // namespace
}  // namespace engine
