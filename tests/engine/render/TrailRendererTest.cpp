// Trails: a ribbon of points laid as an object moves and aged out, narrowing and fading along its length and
// facing the camera; particles that fly from their box and leave such trails.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <vector>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "tests/engine/render/GlTestScene.h"

namespace {

using engine::Color;
using engine::Vector3;

struct RibbonVertex {
  Vector3 position;
  Color color;
  float u, v;
};

std::vector<RibbonVertex> Vertices(const std::vector<float>& data) {
  std::vector<RibbonVertex> vertices;
  for (size_t i = 0; i + engine::TrailRibbon::VERTEX_FLOATS <= data.size(); i += engine::TrailRibbon::VERTEX_FLOATS)
    vertices.push_back({Vector3(data[i], data[i + 1], data[i + 2]),
                        Color(data[i + 3], data[i + 4], data[i + 5], data[i + 6]), data[i + 7], data[i + 8]});
  return vertices;
}

class TrailRendererTest : public testing_support::HeadlessFixture {
 protected:
  engine::TrailRenderer& AddTrail(const Vector3& at) {
    engine::SceneObject& object = Create("Tip");
    object.GetTransform().SetPosition(at);
    auto& trail = object.AddComponent<engine::TrailRenderer>();
    trail.time = 0.5f;
    trail.minVertexDistance = 0.25f;
    trail.widthMultiplier = 0.2f;
    trail.widthCurve = engine::Curve::Linear(0.0f, 1.0f, 1.0f, 0.0f);
    trail.startColor = Color(1.0f, 0.0f, 0.0f, 1.0f);
    trail.endColor = Color(0.0f, 0.0f, 1.0f, 0.0f);
    return trail;
  }
  // Moves the object by step each frame, for frames frames.
  void Move(engine::TrailRenderer& trail, const Vector3& step, int frames) {
    for (int i = 0; i < frames; ++i) {
      engine::Transform& transform = trail.GetTransform();
      transform.SetPosition(transform.Position() + step);
      StepFrames(1);
    }
  }
};

TEST_F(TrailRendererTest, PointsAreLaidAsTheObjectMovesAndAgeOutAfterTheirTime) {
  engine::TrailRenderer& trail = AddTrail(Vector3(0.0f));
  Move(trail, Vector3(0.1f, 0.0f, 0.0f), 30);  // 3 m in a second
  const auto& points = trail.Points();
  ASSERT_GE(points.size(), 5u);
  const float now = engine::Time::GameTime();
  for (size_t i = 1; i < points.size(); ++i) {
    EXPECT_GE(glm::distance(points[i].position, points[i - 1].position), 0.25f - 1e-4f);
    EXPECT_GT(points[i].time, points[i - 1].time);
  }
  EXPECT_LE(now - points.front().time, 0.5f + 1e-4f);
  // Only the last half second is kept: about 1.5 m of the 3 m.
  EXPECT_GT(points.front().position.x, 1.3f);

  // Standing still lays nothing new; what there is ages out, down to a point at the head.
  StepFrames(16);
  ASSERT_LE(trail.Points().size(), 1u);
  for (const auto& point : trail.Points()) EXPECT_EQ(point.position, trail.GetTransform().Position());
  std::vector<float> data;
  trail.AppendTriangles(Vector3(0, 0, -10), engine::Time::GameTime(), data);
  EXPECT_TRUE(data.empty()) << "a trail with nothing behind its head draws nothing";

  // Deactivating the object clears it; a cleared trail starts again from where it is.
  Move(trail, Vector3(0.1f, 0.0f, 0.0f), 10);
  EXPECT_FALSE(trail.Points().empty());
  trail.GetSceneObject().SetActive(false);
  EXPECT_TRUE(trail.Points().empty());
}

TEST_F(TrailRendererTest, TheRibbonFacesTheCameraAndNarrowsAndFadesAlongItsLength) {
  engine::TrailRenderer& trail = AddTrail(Vector3(0.0f));
  Move(trail, Vector3(0.1f, 0.0f, 0.0f), 12);
  const Vector3 camera(1.0f, 2.0f, -10.0f);
  std::vector<float> data;
  const float now = engine::Time::GameTime();
  trail.AppendTriangles(camera, now, data);
  const std::vector<RibbonVertex> vertices = Vertices(data);
  ASSERT_EQ(vertices.size() % 6, 0u);
  ASSERT_EQ(vertices.size() / 6, trail.Points().size()) << "one segment from the head to each point";

  // The head sits on the object at full width and the start colour.
  const RibbonVertex& headLeft = vertices[0];
  const RibbonVertex& headRight = vertices[1];
  const Vector3 head = trail.GetTransform().Position();
  EXPECT_NEAR(glm::distance((headLeft.position + headRight.position) * 0.5f, head), 0.0f, 1e-4f);
  EXPECT_NEAR(glm::distance(headLeft.position, headRight.position), 0.2f, 1e-4f);
  EXPECT_EQ(headLeft.color, trail.startColor);
  EXPECT_FLOAT_EQ(headLeft.u, 0.0f);

  // The band lies square to the way it runs and to the line of sight.
  const Vector3 across = glm::normalize(headRight.position - headLeft.position);
  EXPECT_NEAR(glm::dot(across, Vector3(1, 0, 0)), 0.0f, 1e-3f);
  EXPECT_NEAR(glm::dot(across, glm::normalize(head - camera)), 0.0f, 1e-3f);

  // The oldest end: its share of the point's life sets its width and colour.
  const RibbonVertex& tailLeft = vertices.back();
  const RibbonVertex& tailRight = vertices[vertices.size() - 2];
  const float t = (now - trail.Points().front().time) / trail.time;
  EXPECT_GT(t, 0.5f);
  EXPECT_NEAR(tailLeft.u, t, 1e-4f);
  EXPECT_NEAR(glm::distance(tailLeft.position, tailRight.position), 0.2f * (1.0f - t), 1e-3f);
  EXPECT_NEAR(tailLeft.color.a, 1.0f - t, 1e-4f);
  EXPECT_NEAR(tailLeft.color.b, t, 1e-4f);
}

TEST_F(TrailRendererTest, ParticlesAreBornInTheirBoxFlyAndDieWithTheirTrailsTheSameForASeed) {
  auto makeSystem = [this](const std::string& name) -> engine::ParticleSystem& {
    engine::SceneObject& object = Create(name, nullptr, false);
    object.GetTransform().SetPosition(Vector3(10.0f, 0.0f, 0.0f));
    auto& system = object.AddComponent<engine::ParticleSystem>();
    system.emissionRate = 15.0f;
    system.maxParticles = 100;
    system.minLifetime = 0.5f;
    system.maxLifetime = 1.0f;
    system.shapeCenter = Vector3(0.0f, 5.0f, 0.0f);
    system.shapeSize = Vector3(2.0f);
    system.startVelocity = Vector3(-4.0f, 0.0f, 0.0f);
    system.seed = 3;
    system.trails.minVertexDistance = 0.05f;
    object.SetActive(true);
    return system;
  };
  engine::ParticleSystem& first = makeSystem("First");
  StepFrames(4);  // half a particle a frame: two, born inside the box and flown left since
  ASSERT_EQ(first.Particles().size(), 2u);
  for (const auto& particle : first.Particles()) {
    EXPECT_GE(particle.position.y, 4.0f);
    EXPECT_LE(particle.position.y, 6.0f);
    EXPECT_LT(particle.position.x, 11.0f);
    EXPECT_GE(particle.position.x, 9.0f - 4.0f * particle.age - 1e-4f);
  }
  StepFrames(26);  // a second in all, 15 born; none lives past its life
  EXPECT_GT(first.Particles().size(), 5u);
  EXPECT_LE(first.Particles().size(), 15u);
  for (const auto& particle : first.Particles()) {
    EXPECT_LT(particle.age, particle.lifetime);
    EXPECT_GE(particle.lifetime, 0.5f);
    EXPECT_LE(particle.lifetime, 1.0f);
  }
  const auto& oldest = first.Particles().front();
  EXPECT_GE(oldest.trail.Points().size(), 3u) << "a flying particle leaves a trail";
  std::vector<float> data;
  first.AppendTrailTriangles(Vector3(10, 5, -10), engine::Time::GameTime(), data);
  EXPECT_FALSE(data.empty());

  // The same seed from the start gives the same particles.
  engine::ParticleSystem& second = makeSystem("Second");
  first.Clear();
  StepFrames(10);
  ASSERT_EQ(first.Particles().size(), second.Particles().size());
  for (size_t i = 0; i < first.Particles().size(); ++i)
    EXPECT_EQ(first.Particles()[i].position, second.Particles()[i].position);
}

class TrailPixelsTest : public render_testing::GlTestScene {};

TEST_F(TrailPixelsTest, ATrailIsDrawnWhereItsObjectWentInItsColourAndAlpha) {
  AddCamera(Vector3(0, 0, -10), Vector3(0, 0, 0));
  engine::SceneObject& tip = Create("Tip");
  tip.GetTransform().SetPosition(Vector3(-3.0f, 0.0f, 0.0f));
  auto& trail = tip.AddComponent<engine::TrailRenderer>();
  trail.time = 10.0f;
  trail.minVertexDistance = 0.1f;
  trail.widthMultiplier = 1.0f;
  struct Case {
    float alpha;
    bool shows;
  };
  for (const Case& c : {Case{1.0f, true}, Case{0.0f, false}}) {
    SCOPED_TRACE(testing::Message() << "alpha " << c.alpha);
    trail.startColor = trail.endColor = Color(1.0f, 1.0f, 0.0f, c.alpha);
    trail.Clear();
    tip.GetTransform().SetPosition(Vector3(-3.0f, 0.0f, 0.0f));
    for (int i = 0; i < 30; ++i) {
      tip.GetTransform().SetPosition(Vector3(-3.0f + 0.2f * static_cast<float>(i), 0.0f, 0.0f));
      DrawFrame();
    }
    const render_testing::Pixel onPath = At(WIDTH / 2, HEIGHT / 2);
    const render_testing::Pixel offPath = At(WIDTH / 2, HEIGHT - 4);
    if (c.shows) {
      EXPECT_GT(onPath.r, 200);
      EXPECT_GT(onPath.g, 200);
      EXPECT_GT(renderer->Stats().trailVertices, 0);
    } else {
      EXPECT_LT(onPath.r, 10);
    }
    EXPECT_LT(offPath.r, 10) << "nothing beside the path";
  }
}

}  // namespace
