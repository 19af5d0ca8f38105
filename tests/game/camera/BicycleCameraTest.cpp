#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "game/camera/BicycleCamera.h"
#include "game/camera/CameraDriver.h"
#include "game/camera/CameraEffects.h"
#include "game/camera/FollowCamera.h"
#include "tests/game/bicycle/FlightFixture.h"

namespace {

using engine::Vector3;
using game::BicycleCamera;
using Mode = game::Enums::CameraMode;

// The flight scene's camera rig on the shipped content: who moves the camera after landings and resets.
class BicycleCameraTest : public bicycle_test::FlightFixture {
 protected:
  void SetUp() override {
    FlightFixture::SetUp();
    rig = bike->bicycleCamera.Get();
    ASSERT_NE(rig, nullptr);
    driver = rig->cameraDriver.Get();
    ASSERT_NE(driver, nullptr);
    camera = engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    ASSERT_EQ(&camera->GetSceneObject(), &driver->GetSceneObject());
    // Ride a little, so the bicycle has a velocity history and the camera has followed it.
    controls->SetGoForwardPressed(true);
    Frames(40);
  }
  Vector3 CameraPosition() const { return camera->GetTransform().Position(); }
  // As the records report a landing at the bicycle's own spot.
  void Land(bool record, bool completed) {
    landing = parts->rearWheel->GetTransform().Position();
    records->TriggerOnBicycleLanded(6.0f, 180.0f, landing, record, nullptr, completed);
  }

  BicycleCamera* rig = nullptr;
  game::CameraDriver* driver = nullptr;
  engine::Camera* camera = nullptr;
  Vector3 landing{0.0f};
};

TEST_F(BicycleCameraTest, ARecordLandingGlidesTheCameraToAboveTheFlagUntilTheReset) {
  ASSERT_EQ(rig->cameraMode, Mode::Follow);
  ASSERT_TRUE(driver->Enabled());
  const Vector3 expectedVelocity = bike->velocityHistory.front() / 60.0f;
  Land(true, false);
  EXPECT_EQ(rig->cameraMode, Mode::Flag);
  EXPECT_FALSE(driver->Enabled());
  EXPECT_EQ(rig->flagModeFocusPoint, landing + Vector3(0.0f, 1.0f, 0.0f));
  EXPECT_EQ(rig->flagModeVelocity, expectedVelocity);

  // The bicycle rolls on; the camera settles over the landing spot at its distance across the slope, its
  // rotation untouched.
  const engine::Quaternion rotation = camera->GetTransform().Rotation();
  const Vector3 target(landing.x, landing.y + 1.0f, 50.0f + rig->Transposer()->followOffset.z);
  const float before = glm::length(CameraPosition() - target);
  Frames(300);
  EXPECT_LT(glm::length(CameraPosition() - target), 0.05f) << "from " << before << " m away";
  EXPECT_EQ(camera->GetTransform().Rotation(), rotation);
  EXPECT_GT(bike->GetTransform().Position().x, landing.x + 10.0f) << "the camera stayed while the bicycle rode on";

  ResetBehindFade();
  EXPECT_EQ(rig->cameraMode, Mode::Follow);
  EXPECT_TRUE(driver->Enabled());
  // Back at the bicycle on the start, framed at once.
  const Vector3 start = bike->GetTransform().Position();
  EXPECT_LT(glm::length(CameraPosition() - (start + rig->Transposer()->followOffset)), 1.0f);
  Frames(5);
  EXPECT_LT(std::fabs(CameraPosition().x - start.x), 10.0f);
}

TEST_F(BicycleCameraTest, ALandingWithoutARecordOrThatCompletesTheGameLeavesTheCameraFollowing) {
  for (const auto& [record, completed] : {std::pair{false, false}, std::pair{true, true}}) {
    SCOPED_TRACE(testing::Message() << "record " << record << ", completed " << completed);
    Land(record, completed);
    EXPECT_EQ(rig->cameraMode, Mode::Follow);
    EXPECT_TRUE(driver->Enabled());
    Frames(30);
    // Still the follow camera's picture of the bicycle.
    EXPECT_EQ(CameraPosition(), rig->GetTransform().Position());
    const Vector3 seen = camera->WorldToViewportPoint(bike->GetTransform().Position());
    EXPECT_GT(seen.x, 0.0f);
    EXPECT_LT(seen.x, 1.0f);
    EXPECT_GT(seen.z, 0.0f);
  }
}

}  // namespace

namespace {

TEST_F(BicycleCameraTest, TheResetWaitsBehindTheFadeToBlackAndARefusedRequestLeavesNothingPending) {
  int resets = 0;
  bike->onBikeReset.Subscribe([&] { ++resets; });
  game::CameraEffects* fades = game::CameraEffects::OfMainCamera();
  ASSERT_NE(fades, nullptr);
  ASSERT_FALSE(fades->IsFading()) << "the opening fade is over";
  bike->FadeBicycleReset();
  EXPECT_TRUE(bike->IsReseting());
  Steps(33);
  EXPECT_EQ(resets, 0) << "not before the screen is black";
  EXPECT_TRUE(bike->IsReseting());
  Steps(1);
  EXPECT_EQ(resets, 1);
  EXPECT_FALSE(bike->IsReseting());
  EXPECT_EQ(fades->FadeMode(), game::Enums::FadeMode::FadeOut);
  EXPECT_EQ(fades->fadeOpacity, 1.0f) << "black at the reset, clearing from the next step";

  // While the screen clears, a restart is refused: no reset is left pending and the fall check still works.
  bike->FadeBicycleReset();
  EXPECT_FALSE(bike->IsReseting());
  Steps(60);
  EXPECT_EQ(resets, 1);
  EXPECT_FALSE(fades->IsFading());
  EXPECT_EQ(fades->fadeOpacity, 0.0f);
}

}  // namespace
