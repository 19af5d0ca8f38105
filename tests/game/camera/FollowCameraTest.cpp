/*
 * Instantiates the shipped main camera and bicycle camera prefabs and moves a bare object down a
 * slope in place of the bicycle. FollowCamera moves the rig after that target and CameraDriver
 * copies the rig's pose to the real camera, so the picture is judged through the real camera. One
 * test checks the framing over a whole ride, the other the hand-over between rig and camera.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/anim/AnimationTypes.h"
#include "engine/core/Transform.h"
#include "engine/platform/PlatformTypes.h"
#include "engine/reflect/AssetRegistry.h"
#include "engine/reflect/Instantiate.h"
#include "engine/reflect/Prefab.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTypes.h"
#include "game/camera/CameraDriver.h"
#include "game/camera/FollowCamera.h"
#include "game/core/ContentTypes.h"
#include "game/flow/FlightSceneBuilder.h"
#include "tests/game/bicycle/FlightFixture.h"
#include "tests/support/HeadlessFixture.h"

namespace {

using engine::Vector3;

// The shipped camera rig following a target down a 12° slope at a given speed.
class FollowCameraTest : public testing_support::HeadlessFixture {
 protected:
  void SetUp() override {
    // The prefabs hold components of all these modules, so their types are registered before the
    // directory is loaded.
    engine::RegisterRenderTypes();
    engine::RegisterPlatformTypes();
    engine::RegisterAnimationTypes();
    game::RegisterContentTypes();
    ASSERT_TRUE(registry.LoadDirectory(bicycle_test::ContentDirectory()).ok);
    target = &Create("Target");
    camera = engine::Instantiate(*registry.Find<engine::Prefab>(game::FlightSceneBuilder::MAIN_CAMERA_PREFAB));
    rig = engine::Instantiate(*registry.Find<engine::Prefab>(game::FlightSceneBuilder::BICYCLE_CAMERA_PREFAB));
    ASSERT_TRUE(camera && rig);
    follow = rig->GetComponent<game::FollowCamera>();
    // The prefab cannot know the test's target, so it is set here, before the first frame is
    // stepped.
    follow->followTarget = target;
  }

  // A point 1 m above the slope line: x = 10 gives y = -2.1 + 1 = -1.1. The slope of 0.21 is about
  // the tangent of 12 degrees.
  Vector3 OnSlope(float x) const { return Vector3(x, -SLOPE * x + 1.0f, 50.0f); }
  Vector3 Seen(const Vector3& point) const {
    return camera->GetComponent<engine::Camera>()->WorldToViewportPoint(point);
  }

  static constexpr float SLOPE = 0.21f;
  engine::AssetRegistry registry;
  engine::SceneObject* target = nullptr;
  engine::SceneObject* camera = nullptr;
  engine::SceneObject* rig = nullptr;
  game::FollowCamera* follow = nullptr;
};

TEST_F(FollowCameraTest, TheBicycleStaysInFrameLeftOfCentreWithTheSlopeAheadAtAnySpeed) {
  for (const float speed : {0.0f, 12.0f, 30.0f, 45.0f}) {
    SCOPED_TRACE(speed);
    float x = 0.0f, v = 0.0f;
    target->GetTransform().SetPosition(OnSlope(x));
    // The previous speed left the camera far down the slope; without the snap its way back would
    // count in this ride's extremes.
    follow->SnapToTarget();
    // Each extreme starts at the opposite edge of the picture, so the first frame replaces it.
    float leftmost = 1.0f, rightmost = 0.0f, lowest = 1.0f, highest = 0.0f;
    // Two seconds speeding up, four at speed, then a dead stop for two.
    for (int frame = 0; frame < 240; ++frame) {
      const float seconds = static_cast<float>(frame) / 30.0f;
      // For a speed of 30, frame 30 is at 1 s and gives 15 m/s, frames 60 to 179 run at 30 m/s,
      // and frame 180 stops dead.
      v = seconds < 2.0f ? speed * seconds / 2.0f : (seconds < 6.0f ? speed : 0.0f);
      x += v * FRAME;
      target->GetTransform().SetPosition(OnSlope(x));
      StepFrames(1);
      const Vector3 seen = Seen(target->GetTransform().Position());
      // Fatal, because the picture coordinates of a point behind the camera mean nothing to the
      // checks that follow.
      ASSERT_GT(seen.z, 0.0f) << "frame " << frame;
      leftmost = std::min(leftmost, seen.x);
      rightmost = std::max(rightmost, seen.x);
      lowest = std::min(lowest, seen.y);
      highest = std::max(highest, seen.y);
      // The last frame at full speed, 5.97 s in, when the camera has had almost four seconds to
      // settle.
      if (frame == 179) {
        // At a steady speed: a little left of centre, and the slope 12 m ahead is in the picture.
        EXPECT_GT(seen.x, 0.25f);
        EXPECT_LT(seen.x, 0.5f);
        // Takes off the metre that OnSlope adds, to look at the ground itself and not at the
        // target's height.
        const Vector3 ahead = Seen(OnSlope(x + 12.0f) - Vector3(0.0f, 1.0f, 0.0f));
        EXPECT_GT(ahead.x, seen.x);
        EXPECT_LT(ahead.x, 1.0f);
        EXPECT_GT(ahead.y, 0.0f);
      }
    }
    EXPECT_GT(leftmost, 0.1f);
    EXPECT_LT(rightmost, 0.9f);
    EXPECT_GT(lowest, 0.1f);
    EXPECT_LT(highest, 0.9f);
  }
}

TEST_F(FollowCameraTest, TheDriverAppliesTheLiveCameraOnlyWhileEnabled) {
  auto* driver = camera->GetComponent<game::CameraDriver>();
  target->GetTransform().SetPosition(OnSlope(0.0f));
  StepFrames(2);
  EXPECT_EQ(camera->GetTransform().Position(), rig->GetTransform().Position());
  EXPECT_EQ(camera->GetTransform().Rotation(), rig->GetTransform().Rotation());
  EXPECT_EQ(camera->GetComponent<engine::Camera>()->fieldOfView, follow->fieldOfView);
  driver->SetEnabled(false);
  const Vector3 held = camera->GetTransform().Position();
  target->GetTransform().SetPosition(OnSlope(40.0f));
  StepFrames(30);
  // The target is 40 m further on, yet the camera must not move at all while the driver is off.
  EXPECT_EQ(camera->GetTransform().Position(), held);
  driver->SetEnabled(true);
  StepFrames(1);
  // One frame is enough: the rig has kept following meanwhile, and the camera jumps to its pose
  // instead of gliding there.
  EXPECT_EQ(camera->GetTransform().Position(), rig->GetTransform().Position());
  EXPECT_GT(camera->GetTransform().Position().x, 30.0f);
}

}  // namespace
