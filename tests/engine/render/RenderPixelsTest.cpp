// Offscreen drawing checked pixel by pixel: where things land, what is culled, fades, shadows, transparency,
// batching and fog.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include "engine/reflect/AssetRegistry.h"
#include "engine/reflect/Instantiate.h"
#include "engine/reflect/Prefab.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ModelBuilder.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/ShaderLibrary.h"
#include "engine/render/Texture.h"
#include "tests/engine/render/GlTestScene.h"
#include "tests/support/TempDirectory.h"

namespace {

using engine::Color;
using engine::Vector3;
using render_testing::GlTestScene;
using render_testing::MakeBox;
using render_testing::Pixel;
using render_testing::Unlit;

// The tests build small scenes, draw one or more frames and read single pixels back, often beside
// the Stats() of that frame, since a right picture can come from the wrong route, such as copies
// drawn one by one. Places to look at mostly come from WorldToScreenPoint, whose rows count
// upwards as those of At do. The background is red 0, green 0, blue 51, so a missing object shows
// as dark blue and not as black. Stats() tell of the latest frame only, so they are checked before
// the next one is drawn.
class RenderPixelsTest : public GlTestScene {};

TEST_F(RenderPixelsTest, AColouredMeshLandsWhereTheCameraProjectsIt) {
  engine::Camera& camera = AddCamera(Vector3(0, 0, -10), Vector3(0, 0, 0));
  const Vector3 place(2.5f, 1.0f, 0.0f);
  AddObject("Red", MakeBox(Vector3(1.0f)), Unlit(Color(1, 0, 0, 1)), place);
  DrawFrame();

  const Vector3 screen = camera.WorldToScreenPoint(place);
  // +x is to the right of the screen and +y up, seen from a camera looking along +z.
  EXPECT_GT(screen.x, WIDTH / 2.0f + 5.0f);
  EXPECT_GT(screen.y, HEIGHT / 2.0f + 2.0f);
  const Pixel hit = AtScreenPoint(screen);
  EXPECT_EQ(hit.r, 255);
  EXPECT_EQ(hit.g, 0);
  EXPECT_EQ(hit.b, 0);
  // The mirror image across the view centre is background.
  const Pixel mirror = At(WIDTH - static_cast<int>(screen.x), HEIGHT - static_cast<int>(screen.y));
  // Had x or y been flipped, the red box would be here and the background at the projected point.
  EXPECT_EQ(mirror.r, 0);
  EXPECT_EQ(mirror.b, 51);
  EXPECT_EQ(renderer->Stats().renderersVisible, 1);
}

TEST_F(RenderPixelsTest, CullingDropsWhatIsBehindTheCameraOrOnAnotherLayer) {
  engine::Camera& camera = AddCamera(Vector3(0, 0, 0), Vector3(0, 0, 1));
  // Each bit is a layer, so this mask draws all of them but layer 5.
  camera.cullingMask = ~(1u << 5);
  AddObject("In front", MakeBox(Vector3(1.0f)), Unlit(Color(0, 1, 0, 1)), Vector3(0, 0, 8));
  AddObject("Behind", MakeBox(Vector3(1.0f)), Unlit(Color(1, 0, 0, 1)), Vector3(0, 0, -8));
  AddObject("Beyond far", MakeBox(Vector3(1.0f)), Unlit(Color(1, 0, 0, 1)), Vector3(0, 0, 2000));
  engine::MeshRenderer& hidden =
      AddObject("Other layer", MakeBox(Vector3(1.0f)), Unlit(Color(1, 0, 0, 1)), Vector3(1, 0, 6));
  // It stands at (1, 0, 6), well within view, so its layer is the one thing that keeps it out of
  // the picture.
  hidden.GetSceneObject().SetLayer(5);
  DrawFrame();

  const engine::RenderStats& stats = renderer->Stats();
  EXPECT_EQ(stats.renderersConsidered, 3);  // the layer the camera does not draw is not even considered
  EXPECT_EQ(stats.renderersVisible, 1);
  // The two are the box behind the camera and the one 2000 units away, past the far plane.
  // Considered is the sum of visible and culled: 3 = 1 + 2.
  EXPECT_EQ(stats.renderersCulled, 2);
  EXPECT_EQ(At(WIDTH / 2, HEIGHT / 2).g, 255);
}

TEST_F(RenderPixelsTest, TheFadeOverlayAtFullDarknessGivesBlackAndHalfwayHalves) {
  AddCamera(Vector3(0, 0, -5), Vector3(0, 0, 0));
  AddObject("White", MakeBox(Vector3(20.0f, 20.0f, 0.1f)), Unlit(Color(1, 1, 1, 1)), Vector3(0, 0, 2));
  DrawFrame();
  ASSERT_EQ(At(WIDTH / 2, HEIGHT / 2).Brightness(), 3 * 255);

  engine::ScreenFade::SetAlpha(1.0f);
  DrawFrame();
  int width = 0, height = 0;
  const std::vector<uint8_t> pixels = renderer->ReadFramePixels(width, height);
  ASSERT_EQ(width, WIDTH);
  ASSERT_EQ(height, HEIGHT);
  size_t lit = 0;
  // Joins red, green and blue so that any light left in a pixel counts, the background's blue
  // included; the fourth byte, alpha, is left out because it says nothing about darkness.
  for (size_t i = 0; i < pixels.size(); i += 4) lit += (pixels[i] | pixels[i + 1] | pixels[i + 2]) != 0;
  EXPECT_EQ(lit, 0u);

  engine::ScreenFade::SetAlpha(0.5f);
  DrawFrame();
  const Pixel centre = At(WIDTH / 2, HEIGHT / 2);
  // Half of 255 is 127.5; the tolerance leaves room for rounding either way.
  EXPECT_NEAR(centre.r, 128, 2);
}

TEST_F(RenderPixelsTest, TheLightsShadowFallsOnTheGroundBesideTheCaster) {
  engine::SceneObject& lightObject = Create("Moon");
  // Shining down and towards +x at 45°: a box 2 m up throws its shadow 2 m along +x.
  lightObject.GetTransform().SetForward(glm::normalize(Vector3(1, -1, 0)));
  auto& light = lightObject.AddComponent<engine::Light>();
  light.intensity = 1.0f;
  // A hair off the vertical: looking exactly along the world's up axis would leave a view built on
  // that axis without a sideways direction.
  engine::Camera& camera = AddCamera(Vector3(0, 12, -0.01f), Vector3(0, 0, 0));
  auto ground = std::make_shared<engine::Material>("lit");
  // Centred at −0.1 and 0.2 thick, the slab has its top at y = 0, so the points sampled at that
  // height lie on its surface.
  AddObject("Ground", MakeBox(Vector3(30.0f, 0.2f, 30.0f)), ground, Vector3(0, -0.1f, 0));
  AddObject("Caster", MakeBox(Vector3(1.0f)), std::make_shared<engine::Material>("lit"), Vector3(0, 2, 0));
  DrawFrame();

  // At 45° a point at (x, y) throws its shadow to x + y. The caster spans −0.5 to 0.5 across and
  // 1.5 to 2.5 up, so the shadow runs from x = 1 to x = 3 and this sample sits in its middle. The
  // other sample mirrors it, as far from the camera but in the open.
  const Pixel shadowed = AtScreenPoint(camera.WorldToScreenPoint(Vector3(2, 0, 0)));
  const Pixel open = AtScreenPoint(camera.WorldToScreenPoint(Vector3(-2, 0, 0)));
  EXPECT_GT(renderer->Stats().shadowCasters, 0);
  EXPECT_GT(open.Brightness(), 0);
  // Shadow has to take away more than 40 % of the light: with 300 in the open, the limit is 300 ·
  // 6 / 10 = 180. Multiplying first keeps the integer division from cutting the ratio to 0.
  EXPECT_LT(shadowed.Brightness(), open.Brightness() * 6 / 10)
      << "shadowed " << shadowed.Brightness() << ", open " << open.Brightness();

  // The caster stays where it is, so if the spot now matches the open ground, the darkness was its
  // shadow and nothing else.
  light.shadows = engine::LightShadows::None;
  DrawFrame();
  EXPECT_NEAR(AtScreenPoint(camera.WorldToScreenPoint(Vector3(2, 0, 0))).Brightness(), open.Brightness(), 6);
}

TEST_F(RenderPixelsTest, TransparentSurfacesBlendOverOpaqueOnesWhateverTheirCreationOrder) {
  AddCamera(Vector3(0, 0, -5), Vector3(0, 0, 0));
  auto glass = Unlit(Color(0, 0, 1, 0.5f));
  glass->transparent = true;
  // The glass is made first though it stands in front. Drawn in that order it would blend with the
  // background instead of the wall, and the half red expected below could not come out.
  AddObject("Glass", MakeBox(Vector3(4.0f, 4.0f, 0.1f)), glass, Vector3(0, 0, 0));
  AddObject("Wall", MakeBox(Vector3(20.0f, 20.0f, 0.1f)), Unlit(Color(1, 0, 0, 1)), Vector3(0, 0, 3));
  DrawFrame();
  const Pixel blend = At(WIDTH / 2, HEIGHT / 2);
  // Half of the glass's blue over half of the wall's red: 0.5 · 255 = 127.5 in each channel.
  EXPECT_NEAR(blend.r, 128, 2);
  EXPECT_NEAR(blend.b, 128, 2);
  // The corner lies outside the glass, so the wall shows there unmixed.
  const Pixel wall = At(2, 2);
  EXPECT_EQ(wall.r, 255);
  EXPECT_EQ(wall.b, 0);
}

TEST_F(RenderPixelsTest, CopiesOfOneMeshInOneMaterialShareOneDrawCall) {
  AddCamera(Vector3(0, 0, -30), Vector3(0, 0, 0));
  auto mesh = MakeBox(Vector3(0.8f));
  auto material = Unlit(Color(1, 1, 0, 1));
  std::vector<engine::MeshRenderer*> boxes;
  // Nine columns by five rows make the 45 instances expected below, and each box is handed the
  // same mesh and material pointers, which is what lets them share a draw.
  for (int x = -4; x <= 4; ++x)
    for (int y = -2; y <= 2; ++y) boxes.push_back(&AddObject("Box", mesh, material, Vector3(x * 2.0f, y * 2.0f, 0)));
  DrawFrame();
  EXPECT_EQ(renderer->Stats().drawCalls, 1);
  EXPECT_EQ(renderer->Stats().instancedDrawCalls, 1);
  EXPECT_EQ(renderer->Stats().instancesDrawn, 45);

  // Changing one object's own material splits it off; the others stay together, and each copy draws its colour.
  boxes.front()->OwnMaterial().color = Color(0, 1, 1, 1);
  engine::Camera& camera = *engine::Camera::Main();
  DrawFrame();
  // One draw for the 44 boxes still sharing the material and one for the box that left.
  EXPECT_EQ(renderer->Stats().drawCalls, 2);
  const Pixel changed = AtScreenPoint(camera.WorldToScreenPoint(boxes.front()->GetTransform().Position()));
  const Pixel other = AtScreenPoint(camera.WorldToScreenPoint(boxes.back()->GetTransform().Position()));
  EXPECT_EQ(changed.r, 0);
  EXPECT_EQ(changed.g, 255);
  EXPECT_EQ(other.r, 255);
  EXPECT_EQ(other.b, 0);
}

TEST_F(RenderPixelsTest, FogTakesDistantSurfacesTowardsItsColour) {
  AddCamera(Vector3(0, 0, 0), Vector3(0, 0, 1));
  engine::RenderSettings& settings = engine::RenderSettings::Active();
  settings.fog.enabled = true;
  settings.fog.color = Color(0.0f, 1.0f, 0.0f, 1.0f);
  settings.fog.density = 0.05f;
  auto red = Unlit(Color(1, 0, 0, 1));
  // Kept small and left of centre, so that the corner pixel read below shows the far wall and not
  // this box.
  AddObject("Near", MakeBox(Vector3(1.0f, 1.0f, 0.1f)), red, Vector3(-0.6f, 0, 2));
  AddObject("Far", MakeBox(Vector3(300.0f, 300.0f, 0.1f)), red, Vector3(0, 0, 100));
  DrawFrame();
  const Pixel far = At(2, 2);
  // e^(−0.05 · 100) leaves under 1 % of the surface's own colour.
  EXPECT_LT(far.r, 4);
  EXPECT_GT(far.g, 250);
  engine::Camera& camera = *engine::Camera::Main();
  const Pixel near = AtScreenPoint(camera.WorldToScreenPoint(Vector3(-0.6f, 0, 1.95f)));
  // The near face is 1.95 away: e^(−0.05 · 1.95) is about 0.91, which leaves red near 231.
  EXPECT_GT(near.r, 200);

  red->fog = false;  // a material may opt out (the moon, the sky's own objects)
  DrawFrame();
  // The same wall that kept less than 4 of its red through the fog now shows all of it.
  EXPECT_EQ(At(2, 2).r, 255);
}

TEST_F(RenderPixelsTest, ACameraWithATargetDrawsIntoItAndNotOnTheScreen) {
  engine::Camera& screenCamera = AddCamera(Vector3(0, 0, -5), Vector3(0, 0, 0));
  screenCamera.depth = 0;
  engine::SceneObject& object = Create("Minimap camera");
  object.GetTransform().SetPosition(Vector3(0, 0, -5));
  auto& offscreen = object.AddComponent<engine::Camera>();
  offscreen.clearFlags = engine::CameraClearFlags::SolidColor;
  offscreen.backgroundColor = Color(1, 1, 1, 1);
  offscreen.depth = 1;  // drawn after the screen camera: it must not paint over the screen
  engine::RenderTexture picture(16, 16);
  offscreen.targetTexture = &picture;
  DrawFrame();
  // A camera that draws into a texture counts as drawn just like one for the screen.
  EXPECT_EQ(renderer->Stats().camerasDrawn, 2);
  uint8_t rgba[4];
  renderer->TextureTarget(picture)->ReadPixel(8, 8, rgba);
  // Nothing stands in the scene, so the white is the offscreen camera's own clear colour. On the
  // screen it would have turned the blue of 51 into 255.
  EXPECT_EQ(rgba[0], 255);
  EXPECT_EQ(At(WIDTH / 2, HEIGHT / 2).b, 51);
}

}  // namespace

namespace {

TEST_F(RenderPixelsTest, ObjectsWithABrokenOrMissingShaderAreSkippedAndReportedOnce) {
  testing_support::TempDirectory directory;
  {
    // The vertex stage is valid, so the failure has to come from the fragment stage, as the
    // message checked below says. Each stream is a temporary that closes at the end of its
    // statement, so both files are fully written before the library reads them.
    std::ofstream(directory.Path() / "broken.vert") << "#version 330 core\nvoid main() { gl_Position = vec4(0.0); }\n";
    std::ofstream(directory.Path() / "broken.frag")
        << "#version 330 core\nout vec4 c;\nvoid main() { c = nonsense; }\n";
  }
  engine::ShaderLibrary library(directory.Path());
  EXPECT_EQ(library.Get("broken"), nullptr);
  const std::vector<std::string> errors = log.Texts(engine::LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  // A search allowed to match only at position 0 is a test for a prefix. What follows is the
  // driver's own wording, which differs between machines.
  EXPECT_EQ(errors[0].rfind("Shader 'broken' (" + (directory.Path() / "broken").string() +
                                ".vert/.frag) does not build: fragment stage: ",
                            0),
            0u)
      << errors[0];
  // Drops the error for the broken shader, so that the count at the end covers the missing one
  // alone.
  log.Clear();

  AddCamera(Vector3(0, 0, -5), Vector3(0, 0, 0));
  AddObject("Fine", MakeBox(Vector3(1.0f)), Unlit(Color(0, 1, 0, 1)), Vector3(0, 0, 0));
  AddObject("Lost", MakeBox(Vector3(1.0f)), std::make_shared<engine::Material>("no-such-shader"), Vector3(2, 0, 0));
  DrawFrame();
  // The second frame meets the missing shader again; a report per frame would leave two errors in
  // the log.
  DrawFrame();
  EXPECT_EQ(renderer->Stats().renderersVisible, 1);
  EXPECT_EQ(At(WIDTH / 2, HEIGHT / 2).g, 255);
  EXPECT_EQ(log.Texts(engine::LogLevel::Error).size(), 1u);
}

}  // namespace

namespace {

// Model recipes wind their faces counter-clockwise about the outward normal; the renderer culls back faces.
// Seen from outside, a recipe's box is drawn; from inside, its faces turn away and nothing is.
TEST_F(RenderPixelsTest, RecipeMeshesShowTheirOutsideAndCullTheirInside) {
  engine::ModelPart part;
  part.shape = engine::ModelShape::Box;
  part.size = Vector3(2.0f);
  part.color = Color(0, 1, 0, 1);
  std::optional<engine::ModelBuilder::Problem> problem;
  // Build reports trouble through problem and not by failing, so it has to be checked before the
  // mesh is used.
  const engine::MeshData data = engine::ModelBuilder::Build({part}, problem);
  ASSERT_FALSE(problem.has_value());
  auto material = Unlit(Color(1, 1, 1, 1));
  AddObject("Recipe box", std::make_shared<engine::Mesh>(data, "box"), material, Vector3(0, 0, 0));

  engine::Camera& camera = AddCamera(Vector3(0, 0, -6), Vector3(0, 0, 0));
  DrawFrame();
  EXPECT_EQ(At(WIDTH / 2, HEIGHT / 2).g, 255);
  // The box reaches from −1 to 1, which puts the camera half a unit behind its near wall.
  camera.GetTransform().SetPosition(Vector3(0, 0, -0.5f));  // inside the box, looking at its far wall
  DrawFrame();
  // The far wall would be green; green 0 with blue 51 is the background seen straight through it.
  EXPECT_EQ(At(WIDTH / 2, HEIGHT / 2).g, 0);
  EXPECT_EQ(At(WIDTH / 2, HEIGHT / 2).b, 51);
}

}  // namespace

namespace {

TEST_F(RenderPixelsTest, AntialiasingSmoothsEdgesAndTheFrameStillArrives) {
  AddCamera(Vector3(0, 0, -5), Vector3(0, 0, 0));
  engine::MeshRenderer& tilted =
      AddObject("Tilted", MakeBox(Vector3(2.0f, 2.0f, 0.1f)), Unlit(Color(1, 1, 1, 1)), Vector3(0));
  tilted.GetTransform().SetRotation(engine::Rotation::Euler(0, 0, 30));
  auto partlyCovered = [this]() {
    int width = 0, height = 0;
    const std::vector<uint8_t> pixels = renderer->ReadFramePixels(width, height);
    int count = 0;
    // Background red is 0 and the square's 255, so only a mix of the two falls between the bounds.
    for (size_t i = 0; i < pixels.size(); i += 4) count += pixels[i] > 20 && pixels[i] < 235;
    return count;
  };
  DrawFrame();
  EXPECT_EQ(partlyCovered(), 0) << "without anti-aliasing a pixel is covered or not";
  renderer->SetAntialiasingSamples(4);
  DrawFrame();
  EXPECT_EQ(At(WIDTH / 2, HEIGHT / 2).r, 255);
  // With four samples a pixel on the edge has one, two or three of them covered, giving a red of
  // about 64, 128 or 191, all within the counted range.
  EXPECT_GT(partlyCovered(), 20);
}

}  // namespace

namespace {

// Content names a model recipe and material settings; every copy of the prefab shares one mesh and one
// material, and so one instanced draw.
TEST_F(RenderPixelsTest, AuthoredRenderersDrawTheirRecipeAndShareOneBatch) {
  // The content names MeshRenderer by its type string, so the types are registered before the
  // files are loaded.
  engine::RegisterRenderTypes();
  engine::AssetRegistry assets;
  std::vector<engine::ContentFile> files = {
      {"models/Block.json", "content/models/Block.json",
       R"({"model": {"parts": [{"shape": "box", "size": [1, 1, 1], "color": "#ffffff"}]}})"},
      {"prefabs/Block.json", "content/prefabs/Block.json",
       R"({"prefab": {"name": "Block", "components": [{"type": "MeshRenderer", "fields": {
           "model": "models/Block", "material": {"shader": "unlit", "color": "#ff0000"}}}]}})"},
  };
  const engine::LoadResult loaded = assets.LoadFiles(std::move(files));
  // The first load error becomes the failure message; the check for an empty list keeps front()
  // from being called on nothing.
  ASSERT_TRUE(loaded.ok) << (loaded.errors.empty() ? "" : loaded.errors.front());
  const auto* prefab = assets.Find<engine::Prefab>("prefabs/Block");
  ASSERT_NE(prefab, nullptr);

  engine::Camera& camera = AddCamera(Vector3(0, 0, -8), Vector3(0, 0, 0));
  const Vector3 places[] = {{-2, 0, 0}, {0, 0, 0}, {2, 0, 0}};
  for (const Vector3& place : places)
    ASSERT_NE(engine::Instantiate(*prefab, place, engine::Rotation::Identity()), nullptr);
  DrawFrame();
  EXPECT_EQ(renderer->Stats().drawCalls, 1);
  EXPECT_EQ(renderer->Stats().instancesDrawn, 3);
  for (const Vector3& place : places) {
    const Pixel pixel = AtScreenPoint(camera.WorldToScreenPoint(place));
    EXPECT_EQ(pixel.r, 255);
    // The recipe's part is white, so a green of 0 shows that the material's red reached each copy.
    EXPECT_EQ(pixel.g, 0);
  }
}

}  // namespace

namespace {

TEST_F(RenderPixelsTest, TexturesKeepTheirTopRowUpAndTheirTexelsApart) {
  AddCamera(Vector3(0, 0, -2), Vector3(0, 0, 0));
  // A square facing the camera, uv (0, 0) at its bottom left.
  auto quad = std::make_shared<engine::Mesh>("quad");
  quad->SetPositions({{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}});
  quad->SetNormals(std::vector<Vector3>(4, Vector3(0, 0, -1)));
  quad->SetUvs({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  quad->SetIndices({0, 2, 1, 0, 3, 2});  // clockwise as the camera sees it: the front
  // Rows top first: red, green over blue, white.
  const std::vector<uint8_t> texels = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
  auto material = Unlit(Color(1, 1, 1, 1));
  // Point filtering gives each texel one flat colour, so the exact comparisons below hold; a
  // blending filter could mix in the neighbours.
  material->texture = std::make_shared<engine::Texture>(2, 2, texels, engine::TextureFilter::Point);
  AddObject("Picture", quad, material, Vector3(0));
  DrawFrame();
  engine::Camera& camera = *engine::Camera::Main();
  // The quad is two units wide for two texels, so ±0.5 hits the texels' centres: (−0.5, 0.5) is uv
  // (0.25, 0.75). The first row of the data has to appear there, in the upper half.
  const Pixel topLeft = AtScreenPoint(camera.WorldToScreenPoint(Vector3(-0.5f, 0.5f, 0)));
  const Pixel topRight = AtScreenPoint(camera.WorldToScreenPoint(Vector3(0.5f, 0.5f, 0)));
  const Pixel bottomLeft = AtScreenPoint(camera.WorldToScreenPoint(Vector3(-0.5f, -0.5f, 0)));
  const Pixel bottomRight = AtScreenPoint(camera.WorldToScreenPoint(Vector3(0.5f, -0.5f, 0)));
  EXPECT_EQ(topLeft.r, 255);
  EXPECT_EQ(topLeft.g, 0);
  EXPECT_EQ(topRight.g, 255);
  EXPECT_EQ(topRight.r, 0);
  EXPECT_EQ(bottomLeft.b, 255);
  EXPECT_EQ(bottomLeft.r, 0);
  EXPECT_EQ(bottomRight.Brightness(), 3 * 255);
}

TEST_F(RenderPixelsTest, LinesDrawAndDebugLinesOnlyInTheDebugView) {
  AddCamera(Vector3(0, 0, -5), Vector3(0, 0, 0));
  engine::SceneObject& object = Create("Path");
  auto& line = object.AddComponent<engine::LineRenderer>();
  // The line runs far past both sides of the view, so it crosses the whole row.
  line.positions = {Vector3(-10, 1, 0), Vector3(10, 1, 0)};
  line.startColor = line.endColor = Color(0, 1, 0, 1);
  // Counts the pixels of one row that are bright in red for channel 0, or in green for any other
  // channel.
  auto rowHas = [this](int row, int channel) {
    int count = 0;
    for (int x = 0; x < WIDTH; ++x) {
      const Pixel p = At(x, row);
      count += (channel == 0 ? p.r : p.g) > 200;
    }
    return count;
  };
  engine::Camera& camera = *engine::Camera::Main();
  const int lineRow = static_cast<int>(camera.WorldToScreenPoint(Vector3(0, 1, 0)).y);
  const int debugRow = static_cast<int>(camera.WorldToScreenPoint(Vector3(0, -1, 0)).y);
  auto addDebugLine = [] { engine::DebugDraw::Line(Vector3(-10, -1, 0), Vector3(10, -1, 0), Color(1, 0, 0, 1)); };

  addDebugLine();
  DrawFrame();
  // A line may fall on the border between two pixel rows, and the cast to int picks the lower one,
  // so both rows are added up.
  EXPECT_GT(rowHas(lineRow, 1) + rowHas(lineRow + 1, 1), WIDTH / 2);
  EXPECT_EQ(rowHas(debugRow, 0) + rowHas(debugRow + 1, 0), 0) << "debug lines stay hidden without the debug view";
  EXPECT_TRUE(engine::DebugDraw::Vertices().empty()) << "and are dropped at the end of the frame";

  renderer->SetDebugViewEnabled(true);
  // The first line went with its frame, so it has to be added again for this one.
  addDebugLine();
  DrawFrame();
  EXPECT_GT(rowHas(debugRow, 0) + rowHas(debugRow + 1, 0), WIDTH / 2);
}

}  // namespace

namespace {

TEST_F(RenderPixelsTest, MirroredObjectsShowTheirOutsideInTheSameBatchAsTheirOriginals) {
  // One box mesh: its face towards the camera (−z) green, the far face (+z) red, the rest blue. Seen inside
  // out, the far face's inside would show red.
  std::shared_ptr<engine::Mesh> box = MakeBox(Vector3(1.6f));
  std::vector<Color> colors(box->Positions().size(), Color(0, 0, 1, 1));
  // Each face owns four vertices in a row, so the fifth starts at 4 · 4 = 16 and the sixth at 5 ·
  // 4 = 20. The colours hold only as long as MakeBox keeps this order of faces.
  for (size_t i = 0; i < 4; ++i) {
    colors[16 + i] = Color(1, 0, 0, 1);  // +z, the fifth face
    colors[20 + i] = Color(0, 1, 0, 1);  // −z, the sixth
  }
  box->SetColors(colors);
  auto material = Unlit(Color(1, 1, 1, 1));
  struct Case {
    const char* name;
    Vector3 scale;
  };
  // One negative axis turns the winding round and a second turns it back: (−1) · (−1) · 1 = 1. The
  // copy mirrored twice therefore winds like the plain one.
  const Case cases[] = {{"plain", Vector3(1, 1, 1)},
                        {"mirrored in x", Vector3(-1, 1, 1)},
                        {"mirrored in y", Vector3(1, -1, 1)},
                        {"mirrored twice", Vector3(-1, -1, 1)}};
  engine::Camera& camera = AddCamera(Vector3(0, 0, -9), Vector3(0, 0, 0));
  std::vector<Vector3> places;
  for (size_t i = 0; i < std::size(cases); ++i) {
    // The boxes stand at x = −3.3, −1.1, 1.1 and 3.3; being 1.6 wide, they leave gaps of 0.6 and
    // never cover each other's centre.
    const Vector3 place(-3.3f + 2.2f * static_cast<float>(i), 0.0f, 0.0f);
    AddObject(cases[i].name, box, material, place).GetTransform().SetLocalScale(cases[i].scale);
    places.push_back(place);
  }
  DrawFrame();
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    // Even for the outer boxes this ray meets the near face first: aimed at x = 3.3 from 9 units
    // away, it crosses z = −0.8 at about x = 3.0, inside the face's 2.5 to 4.1.
    const Pixel seen = AtScreenPoint(camera.WorldToScreenPoint(places[i]));
    EXPECT_EQ(seen.g, 255);
    EXPECT_EQ(seen.r, 0);
  }
  // Plain and mirrored copies cannot share a draw (the winding differs), but each kind still batches.
  EXPECT_EQ(renderer->Stats().drawCalls, 2);
  // Two draws of two: the plain box with the one mirrored twice, and the two mirrored in a single
  // axis.
  EXPECT_EQ(renderer->Stats().instancesDrawn, 4);
}

}  // namespace
