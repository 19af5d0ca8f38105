/*
 * Builds the test course in code: night sky, moon, camera, snowy ground, scattered props and the
 * glider that rides through it. GroundHeight is the single source of the terrain's shape; the
 * ground mesh, the placing of props and DemoGlider's riding all sample it, so they agree without
 * any collision data. The small helpers describe models as lists of simple parts, Model turns a
 * list into a mesh, and Place puts meshes into the scene. Build runs the whole sequence, reporting
 * progress as it goes, and creates the camera before the glider because the glider needs the
 * camera's transform.
 */
#include "apps/pedalwing/demo/TestScene.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "apps/pedalwing/demo/DemoGlider.h"
#include "engine/core/Log.h"
#include "engine/core/Noise.h"
#include "engine/core/RandomStream.h"
#include "engine/core/Rotation.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/reflect/AssetRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/EnvironmentProfile.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelBuilder.h"
#include "engine/render/SceneEnvironment.h"

namespace pedalwing {
namespace {

using engine::Color;
using engine::Mesh;
using engine::ModelPart;
using engine::ModelShape;
using engine::Quaternion;
using engine::Rotation;
using engine::Vector2;
using engine::Vector3;

constexpr float CHUNK_LENGTH = 100.0f;
// Both the chunk length and the depth of the ground divide evenly by this, giving 20 columns and
// 52 rows. With a remainder, the cell counts would round down and leave gaps between chunks.
constexpr float CELL = 5.0f;
constexpr float GROUND_NEAR_Z = -40.0f;
constexpr float GROUND_FAR_Z = 220.0f;
constexpr float SLOPE = 0.21f;  // about 12° downhill

// The palette: moonlit snow near the riding line, dark blue hills, warm windows.
const Color SNOW(0.52f, 0.58f, 0.76f, 1.0f);
const Color HILL(0.15f, 0.19f, 0.35f, 1.0f);
const Color PINE_DARK(0.05f, 0.16f, 0.17f, 1.0f);
const Color PINE(0.07f, 0.21f, 0.21f, 1.0f);
const Color PINE_LIGHT(0.09f, 0.26f, 0.25f, 1.0f);
const Color BARK(0.22f, 0.14f, 0.10f, 1.0f);
const Color WALL(0.42f, 0.36f, 0.40f, 1.0f);
const Color ROOF(0.36f, 0.14f, 0.13f, 1.0f);
const Color ROOF_SNOW(0.70f, 0.74f, 0.88f, 1.0f);
const Color DOOR(0.20f, 0.12f, 0.09f, 1.0f);
const Color WINDOW_GLOW(1.0f, 0.72f, 0.34f, 1.0f);
const Color ROCK(0.30f, 0.32f, 0.40f, 1.0f);
const Color WOOD(0.34f, 0.24f, 0.18f, 1.0f);
const Color FRAME(0.85f, 0.18f, 0.14f, 1.0f);
const Color TYRE(0.06f, 0.06f, 0.08f, 1.0f);
const Color WING(0.90f, 0.90f, 0.94f, 1.0f);
const Color JACKET(0.98f, 0.68f, 0.12f, 1.0f);
const Color TROUSERS(0.12f, 0.16f, 0.34f, 1.0f);
const Color SKIN(0.92f, 0.72f, 0.56f, 1.0f);
const Color HELMET(0.20f, 0.55f, 0.85f, 1.0f);

// Eases from 0 at edge0 to 1 at edge1 with a flat start and end; the edges must differ, as their
// distance is the divisor. Between 14 and 70, a value of 28 gives t = 0.25 and a result of about
// 0.16.
float Smoothstep(float edge0, float edge1, float x) {
  const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

// Sets what the shapes have in common. The helpers below add the fields their own shape needs, and
// the rest keep ModelPart's defaults.
ModelPart Part(ModelShape shape, const Vector3& position, const Color& color) {
  ModelPart part;
  part.shape = shape;
  part.position = position;
  part.color = color;
  return part;
}
ModelPart Box(const Vector3& position, const Vector3& size, const Color& color,
              const Quaternion& rotation = Rotation::Identity()) {
  ModelPart part = Part(ModelShape::Box, position, color);
  part.size = size;
  part.rotation = rotation;
  return part;
}
ModelPart Cone(const Vector3& position, float radius, float height, int segments, const Color& color) {
  ModelPart part = Part(ModelShape::Cone, position, color);
  part.radius = radius;
  part.height = height;
  part.segments = segments;
  return part;
}
ModelPart Cylinder(const Vector3& position, float radius, float height, int segments, const Color& color,
                   const Quaternion& rotation = Rotation::Identity()) {
  ModelPart part = Part(ModelShape::Cylinder, position, color);
  part.radius = radius;
  part.height = height;
  part.segments = segments;
  part.rotation = rotation;
  return part;
}

// A tube from a to b (in the x-y plane of the model), as a thin box.
ModelPart Tube(const Vector2& a, const Vector2& b, float thickness, const Color& color, float z = 0.0f) {
  // The box is centred between the two ends, its long side on x, then turned about z to point from
  // a to b. The seat tube from (−0.1, 0.36) to (−0.22, 0.86) becomes about 0.51 long, turned by
  // about 103°.
  const Vector2 mid = (a + b) * 0.5f;
  const Vector2 along = b - a;
  const float angle = glm::degrees(std::atan2(along.y, along.x));
  return Box(Vector3(mid, z), Vector3(glm::length(along), thickness, thickness), color, Rotation::Euler(0, 0, angle));
}

// A bad part list is logged under the model's name but does not stop the scene: a mesh is still
// made from whatever data came back, so callers get no null pointer.
std::shared_ptr<Mesh> Model(const char* name, const std::vector<ModelPart>& parts) {
  std::optional<engine::ModelBuilder::Problem> problem;
  const engine::MeshData data = engine::ModelBuilder::Build(parts, problem);
  if (problem)
    engine::Log::Error(std::string("Test scene model '") + name + "': " + problem->field + " " + problem->message);
  return std::make_shared<Mesh>(data, name);
}

// Three cones over a trunk, each narrower and lighter in colour than the one below. The low
// segment counts keep the facets visible and the many copies cheap to draw.
std::shared_ptr<Mesh> PineModel() {
  return Model(
      "pine", {Cylinder(Vector3(0, 0.6f, 0), 0.22f, 1.2f, 6, BARK), Cone(Vector3(0, 2.2f, 0), 1.7f, 2.8f, 7, PINE_DARK),
               Cone(Vector3(0, 3.6f, 0), 1.3f, 2.4f, 7, PINE), Cone(Vector3(0, 4.9f, 0), 0.85f, 2.0f, 7, PINE_LIGHT)});
}

// The roof is 7 m wide over 6 m walls, so it overhangs by half a metre on each side.
std::shared_ptr<Mesh> HouseModel() {
  ModelPart roof = Part(ModelShape::Extrude, Vector3(0, 4.0f, -2.9f), ROOF);
  roof.profile = {{-3.5f, 0.0f}, {3.5f, 0.0f}, {0.0f, 2.6f}};
  roof.depth = 5.8f;
  // The snow is a second prism lying just outside the roof. Its ridge is at 6.65 m against the
  // roof's 6.6 m, and it is slightly longer, so the surfaces do not coincide and flicker.
  ModelPart snow = Part(ModelShape::Extrude, Vector3(0, 4.25f, -2.95f), ROOF_SNOW);
  snow.profile = {{-2.9f, 0.2f}, {2.9f, 0.2f}, {0.0f, 2.4f}};
  snow.depth = 5.9f;
  return Model("house", {Box(Vector3(0, 2.0f, 0), Vector3(6.0f, 4.0f, 5.0f), WALL), roof, snow,
                         Box(Vector3(1.9f, 5.6f, 0.9f), Vector3(0.6f, 1.6f, 0.6f), WALL),
                         Box(Vector3(0, 1.05f, -2.53f), Vector3(1.0f, 2.1f, 0.08f), DOOR)});
}

// The lit windows of a house, in the house's own space: drawn unlit so they glow against the night.
std::shared_ptr<Mesh> WindowsModel() {
  // The panes stand 7 cm out from the walls of HouseModel, with 1 cm sunk in. Their positions
  // repeat that model's dimensions, so a change to its walls has to be made here too. They form a
  // mesh of their own because a renderer is given one material, and the walls need a lit one.
  return Model("house windows", {Box(Vector3(-1.8f, 2.4f, -2.53f), Vector3(1.1f, 1.0f, 0.08f), WINDOW_GLOW),
                                 Box(Vector3(1.8f, 2.4f, -2.53f), Vector3(1.1f, 1.0f, 0.08f), WINDOW_GLOW),
                                 Box(Vector3(-3.03f, 2.4f, 0.0f), Vector3(0.08f, 1.0f, 1.2f), WINDOW_GLOW),
                                 Box(Vector3(3.03f, 2.4f, 0.0f), Vector3(0.08f, 1.0f, 1.2f), WINDOW_GLOW)});
}

std::shared_ptr<Mesh> RockModel() {
  // The centre is only 0.2 above the origin while the squashed sphere is far taller than that, so
  // its lower part stays buried and the rock looks set into the snow.
  ModelPart rock = Part(ModelShape::Sphere, Vector3(0, 0.2f, 0), ROCK);
  rock.radius = 1.0f;
  rock.segments = 6;
  rock.rings = 4;
  rock.scale = Vector3(1.4f, 0.75f, 1.0f);
  return Model("rock", {rock});
}

std::shared_ptr<Mesh> FenceModel() {
  // One section has a post at its left end only; the next section supplies the other. The rails
  // are 2.6 m long to match the step at which Build places the sections.
  return Model("fence", {Box(Vector3(-1.25f, 0.55f, 0), Vector3(0.14f, 1.1f, 0.14f), WOOD),
                         Box(Vector3(0, 0.85f, 0), Vector3(2.6f, 0.09f, 0.06f), WOOD),
                         Box(Vector3(0, 0.45f, 0), Vector3(2.6f, 0.09f, 0.06f), WOOD)});
}

// A bicycle with a propeller and wings, and its rider, facing +x, wheels on the ground at y = 0.
std::shared_ptr<Mesh> GliderModel() {
  // Cylinders stand upright by default; this turns the axis to z, so that wheels and hubs roll
  // along x. The propeller's hub turns about z instead, to point its axis forwards.
  const Quaternion acrossZ = Rotation::Euler(90, 0, 0);
  std::vector<ModelPart> parts = {
      Cylinder(Vector3(-0.55f, 0.34f, 0), 0.34f, 0.07f, 16, TYRE, acrossZ),
      Cylinder(Vector3(0.55f, 0.34f, 0), 0.34f, 0.07f, 16, TYRE, acrossZ),
      Cylinder(Vector3(-0.55f, 0.34f, 0), 0.06f, 0.09f, 8, WING, acrossZ),
      Cylinder(Vector3(0.55f, 0.34f, 0), 0.06f, 0.09f, 8, WING, acrossZ),
      Tube({-0.55f, 0.34f}, {-0.1f, 0.36f}, 0.05f, FRAME),                      // chain stay
      Tube({-0.55f, 0.34f}, {-0.2f, 0.82f}, 0.05f, FRAME),                      // seat stay
      Tube({-0.1f, 0.36f}, {-0.22f, 0.86f}, 0.06f, FRAME),                      // seat tube
      Tube({-0.2f, 0.80f}, {0.38f, 0.84f}, 0.06f, FRAME),                       // top tube
      Tube({-0.1f, 0.36f}, {0.40f, 0.82f}, 0.06f, FRAME),                       // down tube
      Tube({0.55f, 0.34f}, {0.40f, 0.96f}, 0.05f, FRAME),                       // fork
      Tube({0.40f, 0.96f}, {0.30f, 1.02f}, 0.05f, TYRE),                        // stem
      Box(Vector3(0.30f, 1.02f, 0), Vector3(0.06f, 0.05f, 0.56f), TYRE),        // handlebar
      Box(Vector3(-0.24f, 0.90f, 0), Vector3(0.26f, 0.06f, 0.14f), TYRE),       // saddle
      Cylinder(Vector3(-0.1f, 0.36f, 0.05f), 0.12f, 0.03f, 10, WING, acrossZ),  // chain wheel
      // Wings across the riding direction, the propeller ahead of the handlebar.
      Box(Vector3(-0.05f, 1.12f, 0), Vector3(0.75f, 0.04f, 3.4f), WING),
      Box(Vector3(-0.05f, 1.16f, 1.7f), Vector3(0.55f, 0.16f, 0.04f), FRAME),
      Box(Vector3(-0.05f, 1.16f, -1.7f), Vector3(0.55f, 0.16f, 0.04f), FRAME),
      Cylinder(Vector3(0.72f, 1.0f, 0), 0.06f, 0.16f, 8, TYRE, Rotation::Euler(0, 0, 90)),
      Box(Vector3(0.81f, 1.0f, 0), Vector3(0.03f, 0.95f, 0.09f), WOOD),
      // The rider.
      Tube({-0.2f, 0.94f}, {0.02f, 1.42f}, 0.30f, JACKET),                // body
      Box(Vector3(0.08f, 1.58f, 0), Vector3(0.24f, 0.24f, 0.22f), SKIN),  // head
      Box(Vector3(0.06f, 1.72f, 0), Vector3(0.3f, 0.1f, 0.27f), HELMET),
      Tube({-0.15f, 0.92f}, {0.08f, 0.62f}, 0.13f, TROUSERS, 0.1f),  // thigh
      Tube({0.08f, 0.62f}, {-0.06f, 0.30f}, 0.11f, TROUSERS, 0.1f),  // shin
      Tube({-0.15f, 0.92f}, {-0.12f, 0.56f}, 0.13f, TROUSERS, -0.1f),
      Tube({-0.12f, 0.56f}, {-0.16f, 0.24f}, 0.11f, TROUSERS, -0.1f),
      Tube({0.0f, 1.36f}, {0.30f, 1.04f}, 0.09f, JACKET, 0.2f),  // arms to the bar
      Tube({0.0f, 1.36f}, {0.30f, 1.04f}, 0.09f, JACKET, -0.2f),
  };
  return Model("glider", parts);
}

// One 100 m piece of ground, in coordinates relative to its own x start: flat-shaded triangles with a colour
// each (snow near the riding line, dark blue up the hills, a little jitter so faces read apart).
std::shared_ptr<Mesh> GroundChunk(int index) {
  // Vertices are stored relative to this start, and Build moves the chunk's object there. Heights
  // are still sampled at the full x, so the last column of one chunk and the first of the next get
  // the same heights and meet without a crack.
  const float x0 = static_cast<float>(index) * CHUNK_LENGTH;
  const int columns = static_cast<int>(CHUNK_LENGTH / CELL);
  const int rows = static_cast<int>((GROUND_FAR_Z - GROUND_NEAR_Z) / CELL);
  std::vector<Vector3> positions;
  std::vector<Vector3> normals;
  std::vector<Color> colors;
  std::vector<uint32_t> indices;
  // Two triangles of three unshared vertices a cell: 20 × 52 × 6 = 6240 for a chunk.
  positions.reserve(static_cast<size_t>(columns) * rows * 6);
  auto vertex = [&](int i, int j) {
    const float x = x0 + static_cast<float>(i) * CELL;
    const float z = GROUND_NEAR_Z + static_cast<float>(j) * CELL;
    return Vector3(x - x0, TestScene::GroundHeight(x, z), z);
  };
  auto triangle = [&](const Vector3& a, const Vector3& b, const Vector3& c) {
    Vector3 normal = glm::cross(b - a, c - a);
    const float length = glm::length(normal);
    // A triangle without area has no direction to face, and dividing by its length would spoil the
    // normal.
    if (length <= 0.0f) return;
    normal /= length;
    const Vector3 centre = (a + b + c) / 3.0f;
    const float across = std::fabs(centre.z - TestScene::RIDING_PLANE_Z);
    const float steep = 1.0f - normal.y;
    // Distance from the riding line and steepness both push towards the hill colour. The even 12°
    // slope adds only about 0.03, while a 45° face adds about 0.47 even close to the line.
    float hill = std::clamp(Smoothstep(14.0f, 70.0f, across) + steep * 1.6f, 0.0f, 1.0f);
    Color color = glm::mix(SNOW, HILL, hill);
    // Brightness varies by up to about 8% either way. Adding x0 back makes the pattern run on
    // across chunks instead of repeating in each one.
    const float jitter = (engine::Noise::Perlin((centre.x + x0) * 0.37f, centre.z * 0.41f) - 0.5f) * 0.16f;
    color = Color(Vector3(color) * (1.0f + jitter), 1.0f);
    // Each triangle gets its own three vertices, even where neighbours touch. Sharing them would
    // allow only one normal and colour a corner and lose the flat-shaded look.
    const auto base = static_cast<uint32_t>(positions.size());
    for (const Vector3& p : {a, b, c}) {
      positions.push_back(p);
      normals.push_back(normal);
      colors.push_back(color);
    }
    indices.insert(indices.end(), {base, base + 1, base + 2});
  };
  for (int i = 0; i < columns; ++i) {
    for (int j = 0; j < rows; ++j) {
      const Vector3 a = vertex(i, j), b = vertex(i + 1, j), c = vertex(i + 1, j + 1), d = vertex(i, j + 1);
      // Both triangles of a cell wind so that (b − a) × (c − a) points up: the faces look at the sky.
      if ((i + j) % 2 == 0) {
        triangle(a, d, c);
        triangle(a, c, b);
      } else {
        // The diagonal alternates like a chequerboard, so the ground does not show creases all
        // running one way. With an even number of columns the pattern also continues into the next
        // chunk.
        triangle(a, d, b);
        triangle(b, d, c);
      }
    }
  }
  auto mesh = std::make_shared<Mesh>("ground " + std::to_string(index));
  mesh->SetPositions(std::move(positions));
  mesh->SetNormals(std::move(normals));
  mesh->SetColors(std::move(colors));
  mesh->SetIndices(std::move(indices));
  return mesh;
}

// The scene owns the new object, and the returned reference lets the caller add to it or change
// it, as the fence does with its rotation. The mesh and material are shared among copies.
engine::SceneObject& Place(engine::Scene& scene, engine::SceneObject* parent, const char* name,
                           const std::shared_ptr<Mesh>& mesh, const std::shared_ptr<engine::Material>& material,
                           const Vector3& position, float yaw = 0.0f, float scale = 1.0f) {
  engine::SceneObject& object = scene.CreateObject(name, parent);
  object.GetTransform().SetPosition(position);
  object.GetTransform().SetRotation(Rotation::Euler(0, yaw, 0));
  object.GetTransform().SetLocalScale(Vector3(scale));
  object.AddComponent<engine::MeshRenderer>(mesh, material);
  return object;
}

}  // namespace

float TestScene::GroundHeight(float x, float z) {
  // Near the riding line only the steady slope and the gentle rolling count, which keeps the
  // course rideable. Hills and ridges start 20 m to either side.
  const float across = std::fabs(z - RIDING_PLANE_Z);
  const float rolling = (engine::Noise::Perlin(x / 70.0f, z / 70.0f + 3.1f) - 0.5f) * 9.0f;
  // The max is needed because a fractional power of a negative number is not a number. At 120 m
  // from the line the hills add 100^1.2 × 0.13, about 33 m.
  const float hills = std::pow(std::max(0.0f, across - 20.0f), 1.2f) * 0.13f;
  // Noise of up to about 17 m either way, faded in between 20 and 90 m so that no sudden wall
  // rises beside the course.
  const float ridges =
      (engine::Noise::Perlin(x / 150.0f + 7.0f, z / 90.0f + 11.0f) - 0.5f) * 34.0f * Smoothstep(20.0f, 90.0f, across);
  return -SLOPE * x + rolling + hills + ridges;
}

void TestScene::ApplyNightSettings(engine::Scene& scene) {
  const engine::AssetRegistry* registry = engine::AssetRegistry::Current();
  // Without content the scene is still built and can be ridden; only the palette is left out.
  if (!registry) {
    engine::Log::Error(std::string("TestScene: no content is loaded for the palette \"") + PALETTE +
                       "\"; the sky keeps its defaults");
    return;
  }
  // A null palette adds no environment.
  if (engine::EnvironmentProfile* palette = registry->Load<engine::EnvironmentProfile>(PALETTE))
    engine::SceneEnvironment::AddTo(scene, *palette);
}

DemoGlider& TestScene::Build(engine::Scene& scene, int32_t seed, bool autopilot,
                             const std::function<void(float)>& progress) {
  // The callback may be empty, so calls go through this check.
  auto report = [&](float done) {
    if (progress) progress(done);
  };
  // Houses, pines and rocks all draw from this one stream in turn, so adding, removing or
  // reordering a draw changes everything placed after it. The terrain does not depend on the seed.
  engine::RandomStream random(seed);
  ApplyNightSettings(scene);

  // The moon: up ahead and beyond the hills, so shadows fall towards the camera and to the left.
  engine::SceneObject& moon = scene.CreateObject("Moonlight");
  // This is the direction the light travels. It comes in about 21° above the horizon, so shadows
  // on level ground are some 2.6 times as long as the objects are tall.
  moon.GetTransform().SetForward(glm::normalize(Vector3(-0.55f, -0.36f, -0.75f)));
  auto& light = moon.AddComponent<engine::Light>();
  light.color = Color(0.78f, 0.84f, 1.0f, 1.0f);
  light.intensity = 0.95f;
  light.shadows = engine::LightShadows::Soft;
  light.shadowStrength = 0.85f;

  engine::SceneObject& cameraObject = scene.CreateObject("Main Camera");
  cameraObject.SetTag(engine::Camera::MAIN_CAMERA_TAG);
  auto& camera = cameraObject.AddComponent<engine::Camera>();
  camera.fieldOfView = 55.0f;
  camera.nearClipPlane = 0.3f;
  camera.farClipPlane = 900.0f;
  camera.clearFlags = engine::CameraClearFlags::Sky;
  report(0.1f);

  // The division rounds down, so only whole chunks are built.
  const int chunks = static_cast<int>(LENGTH / CHUNK_LENGTH);
  auto groundMaterial = std::make_shared<engine::Material>("lit");
  groundMaterial->name = "ground";
  engine::SceneObject& ground = scene.CreateObject("Ground");
  for (int i = 0; i < chunks; ++i) {
    // The chunk's mesh starts at x = 0, so its place along the course comes from this position
    // alone.
    engine::SceneObject& chunk = Place(scene, &ground, "Chunk", GroundChunk(i), groundMaterial,
                                       Vector3(static_cast<float>(i) * CHUNK_LENGTH, 0.0f, 0.0f));
    chunk.GetComponent<engine::MeshRenderer>()->castShadows = false;  // the ground only receives
    // The ground takes the progress from 0.1 to 0.7; the first of the chunks already counts as
    // done, hence i + 1.
    report(0.1f + 0.6f * static_cast<float>(i + 1) / static_cast<float>(chunks));
  }

  auto propMaterial = std::make_shared<engine::Material>("lit");
  propMaterial->name = "props";
  auto glowMaterial = std::make_shared<engine::Material>("unlit");
  glowMaterial->name = "window glow";
  // Unlit surfaces ignore the moon, but the windows should still fade into the distance with the
  // houses around them.
  glowMaterial->fog = true;
  // Each model is built once and its mesh shared by all the copies placed below.
  const auto pine = PineModel();
  const auto house = HouseModel();
  const auto windows = WindowsModel();
  const auto rock = RockModel();
  const auto fence = FenceModel();
  engine::SceneObject& woods = scene.CreateObject("Woods");
  engine::SceneObject& village = scene.CreateObject("Village");
  engine::SceneObject& rocks = scene.CreateObject("Rocks");
  engine::SceneObject& fences = scene.CreateObject("Fence");
  // Props are sunk by 15 cm. Their flat bases would otherwise show a gap on the downhill side, and
  // the triangles of the ground mesh can lie slightly below the exact height.
  auto onGround = [](float x, float z) { return Vector3(x, GroundHeight(x, z) - 0.15f, z); };
  for (int i = 0; i < chunks; ++i) {
    const float x0 = static_cast<float>(i) * CHUNK_LENGTH;
    // One or two houses a piece, facing the riding line, each with its windows.
    const int houses = random.Range(1, 3);
    for (int h = 0; h < houses; ++h) {
      // The 8 m margin keeps a house, 6 m wide, clear of the ends of its own piece.
      const float x = x0 + random.Range(8.0f, CHUNK_LENGTH - 8.0f);
      const float z = random.Range(64.0f, 96.0f);
      const float yaw = random.Range(-18.0f, 18.0f);
      engine::SceneObject& body = Place(scene, &village, "House", house, propMaterial, onGround(x, z), yaw);
      // As a child of the house, the windows follow its position and yaw without any placing of
      // their own.
      engine::SceneObject& lit = scene.CreateObject("Windows", &body);
      lit.AddComponent<engine::MeshRenderer>(windows, glowMaterial).castShadows = false;
    }
    for (int t = 0; t < 16; ++t) {
      const float x = x0 + random.Range(0.0f, CHUNK_LENGTH);
      const float z = random.Range(58.0f, 175.0f);
      Place(scene, &woods, "Pine", pine, propMaterial, onGround(x, z), random.Range(0.0f, 360.0f),
            random.Range(0.8f, 1.5f));
    }
    for (int r = 0; r < 6; ++r) {
      const float x = x0 + random.Range(0.0f, CHUNK_LENGTH);
      // The first two rocks lie in a narrow band along the fence at z = 55; the other four are
      // scattered over the land behind it.
      const float z = r < 2 ? random.Range(53.0f, 57.0f) : random.Range(58.0f, 130.0f);
      Place(scene, &rocks, "Rock", rock, propMaterial, onGround(x, z), random.Range(0.0f, 360.0f),
            random.Range(0.35f, 1.3f));
    }
    // The row starts afresh with each piece. The last section stands at 98.8 m and the next
    // piece's first at 100 m, so they overlap by 1.4 m instead of leaving a hole.
    for (float x = x0; x < x0 + CHUNK_LENGTH; x += 2.6f) {
      // The height difference between the section's two ends, not yet a ratio.
      const float slope = GroundHeight(x + 1.3f, 55.0f) - GroundHeight(x - 1.3f, 55.0f);
      engine::SceneObject& segment = Place(scene, &fences, "Fence", fence, propMaterial, onGround(x, 55.0f));
      // Replaces the level rotation from Place, so the rails follow the ground. A drop of 0.55 m
      // over the 2.6 m tilts the section by about −12°.
      segment.GetTransform().SetRotation(Rotation::Euler(0, 0, glm::degrees(std::atan2(slope, 2.6f))));
    }
  }
  report(0.9f);

  engine::SceneObject& gliderObject = scene.CreateObject("Glider");
  // DemoGlider moves the parent object, and the visible model goes along as its child.
  engine::SceneObject& model = scene.CreateObject("Model", &gliderObject);
  auto bikeMaterial = std::make_shared<engine::Material>("lit");
  bikeMaterial->name = "glider";
  model.AddComponent<engine::MeshRenderer>(GliderModel(), bikeMaterial);
  // The glider keeps hold of the camera's transform, so the camera object must stay in the scene
  // as long as the glider does.
  DemoGlider& glider = gliderObject.AddComponent<DemoGlider>(autopilot, cameraObject.GetTransform());
  report(1.0f);
  return glider;
}

}  // namespace pedalwing
