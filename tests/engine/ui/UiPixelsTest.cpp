#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/reflect/AssetRegistry.h"
#include "engine/reflect/Instantiate.h"
#include "engine/reflect/Prefab.h"
#include "engine/render/ImageFile.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTypes.h"
#include "tests/engine/render/GlTestScene.h"
#include "tests/engine/ui/UiFixtures.h"

namespace engine {
namespace {

using render_testing::Pixel;

class UiPixels : public render_testing::GlTestScene {
 protected:
  static constexpr int W = 640;
  static constexpr int H = 360;

  void SetUp() override {
    GlTestScene::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    renderer->SetScreenSize(W, H);
    ui = &engine->AddSystem<UiSystem>(renderer);
    AddCamera(Vector3(0, 0, -10), Vector3(0, 0, 0));
  }

  SceneObject& MakeCanvas() {
    SceneObject& object = Create("Canvas");
    object.AddComponent<RectTransform>();
    object.AddComponent<Canvas>();
    return object;
  }
  // Bottom-left pivot and anchor: the rect is exactly (x, y, w, h) in pixels on an unscaled canvas.
  SceneObject& AddRect(SceneObject& parent, const std::string& name, const UiRect& rect) {
    SceneObject& object = Create(name, &parent);
    auto& transform = object.AddComponent<RectTransform>();
    transform.anchorMin = transform.anchorMax = transform.pivot = Vector2(0.0f);
    transform.sizeDelta = rect.Size();
    transform.anchoredPosition = rect.Min();
    return object;
  }
  static bool IsBackground(const Pixel& p) { return p.r < 10 && p.g < 10 && p.b > 40 && p.b < 60; }

  UiSystem* ui = nullptr;
};

TEST_F(UiPixels, ImagesAndTextLandWhereTheirRectsSay) {
  // As the game does at start: the atlas then holds rows far down, where later letters are added.
  const double seconds = UiSystem::PrepareFont();
  RecordProperty("glyphAtlasSeconds", std::to_string(seconds));
  SceneObject& canvas = MakeCanvas();
  AddRect(canvas, "Red", {20, 30, 60, 40}).AddComponent<Image>().color = Color(1, 0, 0, 1);
  auto& half = AddRect(canvas, "HalfGreen", {120, 30, 80, 40}).AddComponent<Image>();
  half.color = Color(0, 1, 0, 1);
  half.type = ImageType::Filled;
  half.fillAmount = 0.5f;
  auto& quarter = AddRect(canvas, "QuarterBlue", {240, 20, 80, 80}).AddComponent<Image>();
  quarter.color = Color(0, 0, 1, 1);
  quarter.type = ImageType::Filled;
  quarter.fillMethod = FillMethod::Radial360;
  quarter.fillOrigin = 2;  // from the top, clockwise: the upper right quarter
  quarter.fillAmount = 0.25f;
  auto& faded = AddRect(canvas, "HalfWhite", {360, 30, 40, 40}).AddComponent<Image>();
  faded.color = Color(1, 1, 1, 0.5f);
  // An opaque 8 × 8 sprite stretched eight times: its outermost pixels sample right at the sprite's edge.
  Sprite square;
  square.width = square.height = 8;
  SpriteShape fill;
  fill.center = Vector2(4.0f);
  fill.size = Vector2(8.0f);
  square.shapes.push_back(fill);
  square.Rasterise();
  auto& stretched = AddRect(canvas, "Stretched", {420, 30, 64, 64}).AddComponent<Image>();
  stretched.sprite = &square;
  stretched.color = Color(1, 1, 0, 1);
  auto& label = AddRect(canvas, "Label", {20, 200, 400, 60}).AddComponent<Text>();
  label.text = "Žluťoučký kůň";
  label.fontSize = 40;
  label.color = Color(1, 1, 1, 1);
  DrawFrame();

  // The red rect's inside and its edges, pixel exact.
  for (auto [x, y] : {std::pair{21, 31}, {50, 50}, {79, 69}}) {
    const Pixel p = At(x, y);
    EXPECT_TRUE(p.r == 255 && p.g == 0 && p.b == 0) << x << "," << y;
  }
  for (auto [x, y] : {std::pair{19, 50}, {81, 50}, {50, 29}, {50, 71}})
    EXPECT_TRUE(IsBackground(At(x, y))) << x << "," << y;
  // Horizontal fill: the left half only.
  EXPECT_EQ(At(130, 50).g, 255);
  EXPECT_EQ(At(158, 50).g, 255);
  EXPECT_TRUE(IsBackground(At(162, 50)));
  // Radial fill: the upper right quarter only.
  EXPECT_EQ(At(300, 80).b, 255);
  EXPECT_TRUE(IsBackground(At(260, 80)));
  EXPECT_TRUE(IsBackground(At(300, 40)));
  EXPECT_TRUE(IsBackground(At(260, 40)));
  // Half-transparent white over the dark blue background.
  const Pixel blend = At(380, 50);
  EXPECT_NEAR(blend.r, 128, 3);
  EXPECT_NEAR(blend.b, (255 + 51) / 2.0, 3);

  // The stretched sprite is solid up to its edges: no seam from the atlas's filtering.
  for (auto [x, y] : {std::pair{420, 60}, {483, 60}, {450, 30}, {450, 93}}) {
    const Pixel p = At(x, y);
    EXPECT_TRUE(p.r == 255 && p.g == 255 && p.b == 0) << x << "," << y << ": " << p.r << " " << p.g << " " << p.b;
  }

  // Text: bright pixels inside its rect, in its first line's band, and none just outside the rect.
  int lit = 0;
  for (int y = 200; y < 260; ++y)
    for (int x = 20; x < 420; ++x) lit += At(x, y).Brightness() > 600 ? 1 : 0;
  EXPECT_GT(lit, 500);
  int outside = 0;
  for (int x = 0; x < W; ++x) outside += At(x, 262).Brightness() > 200 ? 1 : 0;
  EXPECT_EQ(outside, 0);
  // One draw for the whole interface.
  EXPECT_EQ(ui->Stats().drawCalls, 1);
  EXPECT_EQ(ui->Stats().graphics, 6);

  // Letters and a sprite first needed in a later frame reach the GPU (only their rows are sent again).
  label.text = "Ωμέγα ЖЯ";
  Sprite disc;
  disc.width = disc.height = 16;
  SpriteShape round;
  round.kind = SpriteShapeKind::Circle;
  round.center = Vector2(8.0f);
  round.size = Vector2(16.0f);
  round.color = Color(1, 0, 1, 1);
  disc.shapes.push_back(round);
  disc.Rasterise();
  auto& dot = AddRect(canvas, "Dot", {520, 30, 40, 40}).AddComponent<Image>();
  dot.sprite = &disc;
  DrawFrame();
  const Pixel magenta = At(540, 50);
  EXPECT_TRUE(magenta.r == 255 && magenta.g == 0 && magenta.b == 255)
      << magenta.r << " " << magenta.g << " " << magenta.b;
  EXPECT_TRUE(IsBackground(At(522, 32)));  // outside the disc, inside its rect
  int newLit = 0;
  for (int y = 200; y < 260; ++y)
    for (int x = 20; x < 420; ++x) newLit += At(x, y).Brightness() > 600 ? 1 : 0;
  EXPECT_GT(newLit, 300);
  EXPECT_EQ(At(50, 50).r, 255);  // what was there before is intact
}

TEST_F(UiPixels, TheTestScreenDrawsFromItsPrefab) {
  RegisterUiTypes();
  AssetRegistry registry;
  const LoadResult loaded = registry.LoadDirectory(ui_testing::FixtureDirectory());
  ASSERT_TRUE(loaded.ok) << loaded.errors.front();
  SceneObject* screen = Instantiate(*registry.Find<Prefab>("prefabs/TestScreen"));
  ASSERT_NE(screen, nullptr);
  DrawFrame();
  DrawFrame();

  // The sliced panel (scale 1 at 640 × 360): filled inside, its rounded corner left clear.
  const Pixel inside = At(120, 80);
  EXPECT_NEAR(inside.r, static_cast<int>(0.15f * 255 * 0.9f), 3);  // over a background with no red
  EXPECT_TRUE(IsBackground(At(20, 20)));

  // The energy fill reaches 60 % of the bar's inner width.
  const UiRect bar{640 - 20 - 180 + 3, 360 - 20 - 24 + 3, 174, 18};
  EXPECT_GT(At(static_cast<int>(bar.x + 0.55f * bar.width), static_cast<int>(bar.y + 9)).g, 200);
  EXPECT_LT(At(static_cast<int>(bar.x + 0.65f * bar.width), static_cast<int>(bar.y + 9)).g, 40);

  if (const char* path = std::getenv("PEDALWING_UI_SCREENSHOT")) {
    int width = 0, height = 0;
    const std::vector<uint8_t> pixels = renderer->ReadFramePixels(width, height);
    std::string error;
    ASSERT_TRUE(ImageFile::WritePng(path, width, height, pixels, error)) << error;
  }
}

// A raw image shows what a camera drew into a render texture, in its place among the canvas's images.
TEST_F(UiPixels, ARawImageShowsACamerasPictureBetweenTheImagesAroundIt) {
  constexpr int PICTURE_LAYER = 9;
  Camera::Main()->cullingMask = ~(1 << PICTURE_LAYER);
  // The picture: a red box over the left half of a green backdrop, on the picture camera's layer only.
  RenderTexture picture(64, 64);
  SceneObject& cameraObject = Create("Picture camera", nullptr, false);
  cameraObject.GetTransform().SetPosition(Vector3(0, 0, -5));
  auto& pictureCamera = cameraObject.AddComponent<Camera>();
  pictureCamera.clearFlags = CameraClearFlags::SolidColor;
  pictureCamera.backgroundColor = Color(0, 1, 0, 1);
  pictureCamera.cullingMask = 1 << PICTURE_LAYER;
  pictureCamera.fieldOfView = 90.0f;  // 10 m across at the box
  pictureCamera.targetTexture = &picture;
  AddObject("Red box", render_testing::MakeBox(Vector3(5.0f, 10.0f, 0.1f)), render_testing::Unlit(Color(1, 0, 0, 1)),
            Vector3(-2.5f, 0, 0))
      .GetSceneObject()
      .SetLayer(PICTURE_LAYER);
  pictureCamera.Render();

  SceneObject& canvas = MakeCanvas();
  AddRect(canvas, "Under", {0, 0, 320, 180}).AddComponent<Image>().color = Color(0, 0, 1, 1);
  auto& shown = AddRect(canvas, "Picture", {40, 40, 100, 100}).AddComponent<RawImage>();
  shown.texture = &picture;
  AddRect(canvas, "Over", {120, 120, 40, 40}).AddComponent<Image>().color = Color(1, 1, 1, 1);
  DrawFrame();

  const Pixel left = At(60, 80), right = At(120, 80);
  EXPECT_TRUE(left.r == 255 && left.g == 0 && left.b == 0) << left.r << " " << left.g << " " << left.b;
  EXPECT_TRUE(right.r == 0 && right.g == 255 && right.b == 0) << right.r << " " << right.g << " " << right.b;
  EXPECT_EQ(At(20, 20).b, 255) << "the image under it shows around it";
  EXPECT_EQ(At(130, 130).Brightness(), 3 * 255) << "the image after it lies over it";
  EXPECT_EQ(ui->Stats().drawCalls, 3) << "the images before it, the picture, the image after it";

  // The texture's right half only, stretched over the rect: all backdrop.
  shown.SetUvRect({0.5f, 0.0f, 0.5f, 1.0f});
  DrawFrame();
  EXPECT_EQ(At(60, 80).g, 255);
  EXPECT_EQ(At(60, 80).r, 0);
  // Tinted by its colour.
  shown.SetUvRect({0.0f, 0.0f, 1.0f, 1.0f});
  shown.color = Color(0.5f, 1, 1, 1);
  DrawFrame();
  EXPECT_NEAR(At(60, 80).r, 128, 1);
}

}  // namespace
}  // namespace engine
