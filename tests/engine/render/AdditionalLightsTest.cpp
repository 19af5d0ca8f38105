// Point and spot lights: which of them light an object, and what they do to its pixels.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/AdditionalLights.h"
#include "engine/render/Light.h"
#include "tests/engine/render/GlTestScene.h"

namespace {

using engine::AdditionalLights;
using engine::Color;
using engine::Light;
using engine::LightType;
using engine::Vector3;
using render_testing::GlTestScene;
using render_testing::MakeBox;
using render_testing::Pixel;

// Shared by both fixtures. The returned reference lets a test set what is not a parameter here,
// such as the spot angles or the enabled state.
Light& AddLightTo(engine::SceneObject& object, LightType type, const Vector3& position, float range, float intensity) {
  object.GetTransform().SetPosition(position);
  auto& light = object.AddComponent<Light>();
  light.type = type;
  light.range = range;
  light.intensity = intensity;
  return light;
}

class AdditionalLightsTest : public testing_support::HeadlessFixture {
 protected:
  Light& AddLight(LightType type, const Vector3& position, float range, float intensity = 1.0f) {
    return AddLightTo(Create("Light"), type, position, range, intensity);
  }
  static engine::BoundingBox Box(const Vector3& centre) {
    return engine::BoundingBox::FromCenterExtents(centre, Vector3(0.5f));
  }
  // Keeps the order of places within the set, so comparing the result with a vector checks the
  // ranking as well as the membership.
  static std::vector<const Light*> LightsOf(const AdditionalLights& lights, uint32_t set) {
    std::vector<const Light*> found;
    found.reserve(static_cast<size_t>(lights.SetSize(set)));
    for (int place = 0; place < lights.SetSize(set); ++place) found.push_back(lights.LightIn(set, place));
    return found;
  }
};

TEST_F(AdditionalLightsTest, AnObjectTakesTheBrightestLightsThatReachItUpToTheLimit) {
  Light& main = AddLight(LightType::Directional, Vector3(0), 0.0f);
  std::vector<Light*> row;  // nearest first: brightest first
  row.reserve(9);
  // Same range and intensity at x = 1.5, 2.5 … 9.5, so distance alone ranks them. Nine is one more
  // than the eight lights expected in the set, which forces the last one out.
  for (int k = 0; k < 9; ++k) row.push_back(&AddLight(LightType::Point, Vector3(1.5f + k, 0, 0), 20.0f));
  // At a hundred times the row's intensity this spot would win a place if its direction were
  // ignored.
  Light& away = AddLight(LightType::Spot, Vector3(0, 3, 0), 20.0f, 100.0f);
  away.GetTransform().SetForward(Vector3(0, 1, 0));             // shining up, away from the box
  AddLight(LightType::Point, Vector3(0, 30, 0), 5.0f, 100.0f);  // too far for its range
  // Closer to the box than the first of the row, so it would rank first if disabled lights were
  // gathered.
  AddLight(LightType::Point, Vector3(0, 1, 0), 20.0f).SetEnabled(false);
  Light& dim = AddLight(LightType::Directional, Vector3(0), 0.0f, 1e-3f);  // a second sun lights everything, faintly

  AdditionalLights lights;
  lights.BeginFrame(&main, AdditionalLights::MAX_PER_OBJECT);
  // Count covers the whole scene before any object is considered: 9 + 1 + 1 + 1 = 12, so the lamp
  // whose range falls short still counts.
  EXPECT_EQ(lights.Count(), 12) << "the nine, the spot, the far one and the dim sun: not the main or the disabled one";
  const uint32_t near = lights.SetFor(Box(Vector3(0)));
  const std::vector<const Light*> chosen = LightsOf(lights, near);
  ASSERT_EQ(chosen.size(), 8u);
  EXPECT_EQ(chosen, std::vector<const Light*>(row.begin(), row.begin() + 8))
      << "the farthest of the row and the dim sun lose";
  // Moving the box by 0.2 changes the distances but not which eight lights win or their order, so
  // the same set number comes back.
  EXPECT_EQ(lights.SetFor(Box(Vector3(0.2f, 0, 0))), near) << "objects lit by the same lights share a set";

  // The row's last lamp stands at 9.5 and reaches to 29.5, far short of 200. A directional light
  // has no such limit, even with its range given as 0.
  const uint32_t far = lights.SetFor(Box(Vector3(200, 0, 0)));
  EXPECT_EQ(LightsOf(lights, far), std::vector<const Light*>{&dim}) << "beyond every range, only the sun";

  // A new BeginFrame replaces the limit. With 2, the two nearest lamps remain; with 0, Any is
  // false although the lights are still in the scene, and the box gets set 0.
  lights.BeginFrame(&main, 2);
  EXPECT_EQ(LightsOf(lights, lights.SetFor(Box(Vector3(0)))), (std::vector<const Light*>{row[0], row[1]}));
  lights.BeginFrame(&main, 0);
  EXPECT_FALSE(lights.Any());
  EXPECT_EQ(lights.SetFor(Box(Vector3(0))), 0u);
}

// Lights alone (no ambient, no sun) on a white floor seen from above.
class AdditionalLightPixels : public GlTestScene {
 protected:
  void SetUp() override {
    GlTestScene::SetUp();
    // A skip or a fatal failure in the base SetUp returns from that function alone, so it has to
    // be checked here before going on without a renderer.
    if (IsSkipped() || HasFatalFailure()) return;
    // Black ambient leaves the added lights as the floor's sole illumination, which is what allows
    // exact comparisons with 0 further down.
    engine::RenderSettings::Active().ambientSkyColor = Color(0, 0, 0, 1);
    engine::RenderSettings::Active().ambientGroundColor = Color(0, 0, 0, 1);
    // The small offset in z keeps the view from being exactly vertical, where a look-at with a
    // vertical up direction has no defined roll.
    camera = &AddCamera(Vector3(0, 10, -0.01f), Vector3(0, 0, 0));
    // The box is 0.2 thick and centred at y = −0.1, so its top face lies at y = 0, the plane
    // FloorAt intersects.
    AddObject("Floor", MakeBox(Vector3(40.0f, 0.2f, 40.0f)), std::make_shared<engine::Material>("lit"),
              Vector3(0, -0.1f, 0));
  }
  Light& AddLight(LightType type, const Vector3& position, float range, float intensity) {
    return AddLightTo(Create("Lamp"), type, position, range, intensity);
  }
  // The floor point a pixel's centre shows.
  Vector3 FloorAt(int x, int y) const {
    const engine::CameraRay ray = camera->ScreenPointToRay(engine::Vector2(x + 0.5f, y + 0.5f));
    // Solves origin.y + t · direction.y = 0 for t: from a height of 10 with direction.y = −1, t is
    // 10. The ray must not run parallel to the floor.
    return ray.origin + ray.direction * (-ray.origin.y / ray.direction.y);
  }
  // Pixels along the floor's x axis, each with the point it shows.
  template <typename Expected>
  void ExpectAlongX(const std::vector<float>& xs, Expected expected) {
    for (float x : xs) {
      const Vector3 screen = camera->WorldToScreenPoint(Vector3(x, 0, 0));
      // Truncation picks the pixel that contains x. The expected value is then taken at the floor
      // point of that pixel's centre, not at x itself, so the rounding does not show up as a
      // lighting error.
      const int px = static_cast<int>(screen.x), py = static_cast<int>(screen.y);
      const Pixel pixel = At(px, py);
      // Capped at 1 because an 8-bit channel cannot hold more than 255. The comparison below
      // allows three of those steps.
      const float want = std::min(1.0f, expected(FloorAt(px, py))) * 255.0f;
      EXPECT_NEAR(pixel.r, want, 3.0f) << "at x " << x;
      EXPECT_EQ(pixel.r, pixel.b) << "white light on a white floor";
    }
  }
  engine::Camera* camera = nullptr;
};

TEST_F(AdditionalLightPixels, APointLightFallsOffAsTheInverseSquareAndEndsAtItsRange) {
  const Vector3 lamp(0, 1, 0);
  AddLight(LightType::Point, lamp, 4.0f, 0.9f);
  DrawFrame();
  EXPECT_EQ(renderer->Stats().additionalLights, 1);
  // The lamp hangs 1 above the floor, so x = 3.7 is √14.69 ≈ 3.83 away, just inside the range of
  // 4, while x = 4.5 is about 4.61 away and must be black.
  ExpectAlongX({0.0f, 1.0f, 2.0f, 3.0f, 3.7f, 4.5f, 6.0f}, [&](const Vector3& point) {
    const Vector3 toLamp = lamp - point;
    const float distance = glm::length(toLamp);
    // Intensity times falloff times the cosine between the floor's normal and the direction to the
    // lamp. The normal is +y, so that cosine is toLamp.y / distance: 1 right below the lamp, about
    // 0.32 at x = 3.
    return 0.9f * Light::DistanceAttenuation(distance, 4.0f) * (toLamp.y / distance);
  });
  const Vector3 beyond = camera->WorldToScreenPoint(Vector3(4.5f, 0, 0));
  EXPECT_EQ(AtScreenPoint(beyond).Brightness(), 0) << "nothing at all beyond the range";
  EXPECT_GT(AtScreenPoint(camera->WorldToScreenPoint(Vector3(3.0f, 0, 0))).r, 0) << "but light just inside it";
}

TEST_F(AdditionalLightPixels, ASpotLightLightsItsConeAndFadesAtItsEdge) {
  const Vector3 lamp(0, 4, 0);
  // 14.4 is 0.9 · 4², so the inverse square over the 4 m down to the floor leaves about 0.9 below
  // the lamp, short of the cap at white.
  Light& spot = AddLight(LightType::Spot, lamp, 20.0f, 14.4f);
  spot.GetTransform().SetForward(Vector3(0, -1, 0));
  spot.spotAngle = 40.0f;       // the edge 4 · tan 20° ≈ 1.46 m out
  spot.innerSpotAngle = 30.0f;  // full light to 4 · tan 15° ≈ 1.07 m
  DrawFrame();
  // Two points in the full cone (up to 1.07), two in the fading band (up to 1.46) and two outside.
  ExpectAlongX({0.0f, 0.6f, 1.25f, 1.35f, 2.0f, 3.0f}, [&](const Vector3& point) {
    const Vector3 toLamp = lamp - point;
    const float distance = glm::length(toLamp);
    const float cosine = toLamp.y / distance;  // both off the floor's normal and off the spot's axis
    return 14.4f * Light::DistanceAttenuation(distance, 20.0f) * cosine * Light::ConeAttenuation(cosine, 40.0f, 30.0f);
  });
  const Pixel inside = AtScreenPoint(camera->WorldToScreenPoint(Vector3(0.5f, 0, 0)));
  const Pixel edge = AtScreenPoint(camera->WorldToScreenPoint(Vector3(1.3f, 0, 0)));
  const Pixel outside = AtScreenPoint(camera->WorldToScreenPoint(Vector3(2.0f, 0, 0)));
  EXPECT_GT(inside.r, 200);
  EXPECT_GT(edge.r, 0);
  EXPECT_LT(edge.r, inside.r / 2);
  EXPECT_EQ(outside.Brightness(), 0);
}

TEST_F(AdditionalLightPixels, CopiesDrawTogetherWhileTheyShareTheirLights) {
  auto mesh = MakeBox(Vector3(1.0f));
  auto material = std::make_shared<engine::Material>("lit");
  // Mesh and material are shared, so the lights that reach a box are what can split these three
  // into separate draws.
  for (float x : {-6.0f, 0.0f, 6.0f}) AddObject("Box", mesh, material, Vector3(x, 1.0f, 3.0f));
  // With a range of 3 it reaches the box below it but not the middle one, whose nearest side is
  // 5.5 away along x.
  Light& lamp = AddLight(LightType::Point, Vector3(-6, 3, 3), 3.0f, 2.0f);
  DrawFrame();
  // The floor, the lit box and the two unlit ones together.
  EXPECT_EQ(renderer->Stats().drawCalls, 3);
  EXPECT_EQ(renderer->Stats().lightSets, 2);
  const Pixel lit = AtScreenPoint(camera->WorldToScreenPoint(Vector3(-6, 2, 3)));
  const Pixel unlit = AtScreenPoint(camera->WorldToScreenPoint(Vector3(6, 2, 3)));
  EXPECT_GT(lit.r, 100);
  EXPECT_EQ(unlit.r, 0);

  // Now high above the middle: it reaches every box (and the floor).
  lamp.GetTransform().SetPosition(Vector3(0, 8, 3));
  lamp.range = 100.0f;
  lamp.intensity = 20.0f;
  DrawFrame();
  // One draw for the floor and one instanced draw for the three boxes, which now have the same
  // lights: 1 + 3 = 4 instances.
  EXPECT_EQ(renderer->Stats().drawCalls, 2);
  EXPECT_EQ(renderer->Stats().instancesDrawn, 4);
  EXPECT_GT(AtScreenPoint(camera->WorldToScreenPoint(Vector3(6, 2, 3))).r, 0);
}

}  // namespace
