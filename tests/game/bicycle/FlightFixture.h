#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/anim/AnimationTypes.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/core/Rotation.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/PlatformTypes.h"
#include "engine/reflect/AssetRegistry.h"
#include "engine/render/RenderTypes.h"
#include "engine/services/AnalyticsService.h"
#include "engine/store/PlayerStore.h"
#include "game/bicycle/Bicycle.h"
#include "game/bicycle/BicycleControls.h"
#include "game/bicycle/BicycleParts.h"
#include "game/bicycle/BicyclePhysics.h"
#include "game/bicycle/Wheel.h"
#include "game/camera/CameraEffects.h"
#include "game/core/ContentTypes.h"
#include "game/flow/FlightSceneBuilder.h"
#include "game/progress/BicycleRecords.h"
#include "game/world/TerrainManager.h"
#include "tests/game/bicycle/ScriptedRider.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/SourceTree.h"
#include "tests/support/TempDirectory.h"

namespace bicycle_test {

using testing_support::ContentDirectory;

// The flight scene built from the shipped content, with a fresh store and analytics sink per test, ridden
// frame by frame at 30 frames a second with fixed draws.
class FlightFixture : public testing_support::HeadlessFixture {
 protected:
  static constexpr int32_t SEED = 11;

  void SetUp() override {
    engine::PlayerStore::Open(storeDirectory.Path());
    auto analytics = std::make_shared<engine::AnalyticsService>(storeDirectory.Path());
    analytics->SetCollectionEnabled(true);
    engine::AnalyticsService::SetShared(analytics);
    // Everything the game registers: the content folder holds every subsystem's files.
    engine::RegisterRenderTypes();
    engine::RegisterPlatformTypes();
    engine::RegisterAnimationTypes();
    game::RegisterContentTypes();
    const engine::LoadResult loaded = registry.LoadDirectory(ContentDirectory());
    ASSERT_TRUE(loaded.ok) << (loaded.errors.empty() ? std::string() : loaded.errors.front());
    engine::Random::InitState(SEED);
    BeforeBuild();
    game::FlightSceneBuilder::Options options;
    options.world = WithWorld();
    if (!options.world) {
      engine->AddSystem<engine::PhysicsSystem>();
      // Flat ground with its top at y = 0 under the riding plane.
      engine::SceneObject& ground = Create("Ground");
      ground.GetTransform().SetPosition(engine::Vector3(100.0f, -0.5f, 50.0f));
      ground.AddComponent<engine::BoxCollider>().SetSize(engine::Vector3(400.0f, 1.0f, 40.0f));
    }
    bike = game::FlightSceneBuilder::Build(*engine, registry, options);
    ASSERT_NE(bike, nullptr);
    body = bike->Body();
    controls = bike->Controls();
    physics = bike->Physics();
    parts = bike->Parts();
    records = bike->Records();
    rider = std::make_unique<ScriptedRider>(*bike);
  }
  void TearDown() override {
    HeadlessFixture::TearDown();
    engine::AnalyticsService::SetShared(nullptr);
    engine::PlayerStore::Close();
    engine::PhysicsLayers::Reset();
    engine::MainThreadQueue::Discard();
  }
  // Runs before the scene is built (the store is open, content loaded).
  virtual void BeforeBuild() {}
  // Without the world the bicycle rides on a flat box.
  virtual bool WithWorld() const { return true; }

  void Frames(int count) { game::FlightSceneBuilder::RunFrames(*engine, count, FRAME); }
  // Frames of exactly one physics step.
  void Steps(int count) { game::FlightSceneBuilder::RunFrames(*engine, count, engine::Time::FIXED_DELTA_TIME); }
  // Frames until the condition holds or the game time runs out; whether it held.
  template <class Condition>
  bool RunUntil(Condition condition, float seconds) {
    const float end = engine::Time::GameTime() + seconds;
    while (engine::Time::GameTime() < end) {
      if (condition()) return true;
      Frames(1);
    }
    return condition();
  }

  // The player's restart: the reset runs behind the main camera's fade to black. A request while a fade runs
  // is dropped, so a running one (the scene's opening, say) ends first; returns once the reset has run, with
  // the screen black and clearing.
  void ResetBehindFade() {
    game::CameraEffects* fades = game::CameraEffects::OfMainCamera();
    ASSERT_NE(fades, nullptr);
    for (int step = 0; fades->IsFading(); ++step) {
      ASSERT_LT(step, 100) << "a fade that never ends";
      Steps(1);
    }
    bike->FadeBicycleReset();
    ASSERT_TRUE(bike->IsReseting());
    for (int step = 0; bike->IsReseting(); ++step) {
      ASSERT_LT(step, 100) << "a reset that never comes";
      Steps(1);
    }
  }

  float Pitch() const { return rider->Pitch(); }
  float SlopeAngle() const { return rider->SlopeAngle(); }
  void HoldPitch(float target, float band = 2.0f) { rider->HoldPitch(target, band); }

  // One frame of the scripted ride; false once the attempt has ended.
  bool PilotFrame() {
    if (bike->AttemptEnded()) return false;
    rider->Decide();
    Frames(1);
    return !bike->AttemptEnded();
  }
  // Rides until the attempt ends; whether it did within the game time.
  bool RideAttempt(float seconds = 90.0f) {
    rider->Restart();
    const float end = engine::Time::GameTime() + seconds;
    while (engine::Time::GameTime() < end)
      if (!PilotFrame()) return true;
    return false;
  }

  std::unique_ptr<ScriptedRider> rider;
  testing_support::TempDirectory storeDirectory;
  engine::AssetRegistry registry;
  game::Bicycle* bike = nullptr;
  engine::RigidBody* body = nullptr;
  game::BicycleControls* controls = nullptr;
  game::BicyclePhysics* physics = nullptr;
  game::BicycleParts* parts = nullptr;
  game::BicycleRecords* records = nullptr;
};

}  // namespace bicycle_test
