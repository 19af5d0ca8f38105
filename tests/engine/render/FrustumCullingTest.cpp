/*
 * Checks the frustum test against boxes in known places, together with the box and camera
 * arithmetic it relies on. The first test aims a Camera, builds a Frustum from its view-projection
 * matrix and runs a table of boxes through it. The others transform a box by a matrix and take a
 * world point to the viewport and back along a ray. Nothing is drawn: the scene objects come from
 * the headless fixture.
 */
#include "engine/render/Frustum.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Rotation.h"
#include "engine/render/Camera.h"
#include "tests/support/HeadlessFixture.h"

namespace {

using engine::BoundingBox;
using engine::Vector3;

class RenderFrustumCullingTest : public testing_support::HeadlessFixture {};

TEST_F(RenderFrustumCullingTest, BoxesAreKeptOnlyWhenTheyReachIntoTheView) {
  engine::SceneObject& object = Create("Camera");
  object.GetTransform().SetPosition(Vector3(10, 2, 50));
  object.GetTransform().SetRotation(engine::Rotation::Euler(0, 90, 0));  // looking along +x, downhill
  auto& camera = object.AddComponent<engine::Camera>();
  camera.fieldOfView = 60;
  // From x = 10 looking along +x, the near plane is at x = 10.5 and the far plane at x = 210. The
  // boxes below are placed around these: 9.7 to 10.7 straddles the near plane, 9.3 to 10.3 stays
  // behind it, and 198 to 218 straddles the far one.
  camera.nearClipPlane = 0.5f;
  camera.farClipPlane = 200;
  const engine::Frustum frustum(camera.ViewProjectionMatrix());

  struct Case {
    const char* what;
    Vector3 centre;
    Vector3 extents;
    bool kept;
  };
  // The wide box has the same centre as the one off to the side, but its 80 half-depth spans z
  // from 40 to 200 and so crosses the view axis at z = 50. The enclosing box has no corner inside
  // the view, so a test of corners alone would drop it.
  const Case cases[] = {
      {"ahead", {40, 2, 50}, {1, 1, 1}, true},
      {"behind", {-20, 2, 50}, {1, 1, 1}, false},
      {"straddling the near plane", {10.2f, 2, 50}, {0.5f, 0.5f, 0.5f}, true},
      {"just behind the near plane", {9.8f, 2, 50}, {0.5f, 0.5f, 0.5f}, false},
      {"beyond the far plane", {260, 2, 50}, {5, 5, 5}, false},
      {"straddling the far plane", {208, 2, 50}, {10, 1, 1}, true},
      {"far off to the side", {40, 2, 120}, {1, 1, 1}, false},
      {"wide box reaching in from the side", {40, 2, 120}, {1, 1, 80}, true},
      {"high above the view", {40, 80, 50}, {1, 1, 1}, false},
      {"enclosing the camera", {10, 2, 50}, {100, 100, 100}, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(frustum.Intersects(BoundingBox::FromCenterExtents(c.centre, c.extents)), c.kept) << c.what;
  EXPECT_FALSE(frustum.Intersects(BoundingBox())) << "an empty box is nowhere";
}

TEST_F(RenderFrustumCullingTest, TransformedBoundsEncloseTheTurnedAndScaledBox) {
  const BoundingBox unit = BoundingBox::FromCenterExtents(Vector3(0), Vector3(1, 2, 0.5f));
  // Read from right to left: the box is scaled first, then turned, then moved.
  const engine::Matrix4 matrix = glm::translate(engine::Matrix4(1.0f), Vector3(5, 0, 0)) *
                                 glm::mat4_cast(engine::Rotation::Euler(0, 0, 90)) *
                                 glm::scale(engine::Matrix4(1.0f), Vector3(2, 1, 1));
  const BoundingBox world = unit.Transformed(matrix);
  // Scaled to 2 × 2 × 0.5 half-sizes, then turned a quarter about z: x and y swap.
  EXPECT_NEAR(world.Center().x, 5.0f, 1e-5f);
  EXPECT_NEAR(world.Extents().x, 2.0f, 1e-5f);
  EXPECT_NEAR(world.Extents().y, 2.0f, 1e-5f);
  EXPECT_NEAR(world.Extents().z, 0.5f, 1e-5f);
}

TEST_F(RenderFrustumCullingTest, ViewportPointsAndRaysAgreeWithTheCamerasAxes) {
  engine::SceneObject& object = Create("Camera");
  object.SetTag(engine::Camera::MAIN_CAMERA_TAG);
  object.GetTransform().SetPosition(Vector3(0, 1, -10));
  auto& camera = object.AddComponent<engine::Camera>();
  ASSERT_EQ(engine::Camera::Main(), &camera);

  // The point lies on the view axis, hence the middle of the viewport. z is the distance in world
  // units, 0 − (−10) = 10, not a depth from 0 to 1.
  const Vector3 ahead = camera.WorldToViewportPoint(Vector3(0, 1, 0));
  EXPECT_NEAR(ahead.x, 0.5f, 1e-5f);
  EXPECT_NEAR(ahead.y, 0.5f, 1e-5f);
  EXPECT_NEAR(ahead.z, 10.0f, 1e-4f);
  const Vector3 right = camera.WorldToViewportPoint(Vector3(3, 1, 0));
  EXPECT_GT(right.x, 0.5f);
  const Vector3 behind = camera.WorldToViewportPoint(Vector3(0, 1, -20));
  // The sign of z tells a point behind the camera from one ahead; this point lies on the same
  // axis, so x and y do not show it.
  EXPECT_LT(behind.z, 0.0f);

  // A ray through a viewport point passes through the world point that projected there.
  const Vector3 target(2, 3, 5);
  const Vector3 viewport = camera.WorldToViewportPoint(target);
  const engine::CameraRay ray = camera.ViewportPointToRay(engine::Vector2(viewport));
  // Measured from the ray's own origin, so the check holds wherever along the line of sight the
  // ray starts. A dot product of 1 means both directions are the same.
  const Vector3 toTarget = glm::normalize(target - ray.origin);
  EXPECT_NEAR(glm::dot(toTarget, ray.direction), 1.0f, 1e-5f);

  // Untagged or disabled cameras are not the main one.
  camera.SetEnabled(false);
  EXPECT_EQ(engine::Camera::Main(), nullptr);
}

}  // namespace
