#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/LimbSolver.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "game/rider/BicycleRider.h"
#include "game/rider/CrashDamageManager.h"
#include "tests/game/bicycle/FlightFixture.h"

namespace rider_test {

// The flight scene from the shipped content, on the real terrain, with the rider found on the bicycle.
class RiderFixture : public bicycle_test::FlightFixture {
 protected:
  // A ragdoll that has not got up by then never settles.
  static constexpr int MAX_SETTLE_STEPS = 600;

  void SetUp() override {
    FlightFixture::SetUp();
    if (HasFatalFailure()) return;
    riderComponent = bike->Rider();
    ASSERT_NE(riderComponent, nullptr);
    damage = game::CrashDamageManager::Instance();
    ASSERT_NE(damage, nullptr);
    riderComponent->onRiderGetUp.Subscribe([this] { ++getUps; });
  }

  engine::Transform& LowerBody() const { return riderComponent->lowerBodyBone->GetTransform(); }
  std::string_view RiderState() const { return riderComponent->GetAnimator()->CurrentStateName(); }

  // Rolls down the run-up at the given speed for a few steps, so that the velocity history holds it, then
  // crashes.
  void CrashAt(float speed) {
    Frames(10);
    for (int step = 0; step < 4; ++step) {
      body->SetVelocity(engine::Vector3(speed, 0.0f, 0.0f));
      Steps(1);
    }
    bike->EndAttemptByCrashing();
  }

  // Physics steps until the rider gets up; the lower body's position at every step before it.
  std::vector<engine::Vector3> StepsUntilGetUp() {
    std::vector<engine::Vector3> trail;
    const int before = getUps;
    while (getUps == before && static_cast<int>(trail.size()) < MAX_SETTLE_STEPS) {
      trail.push_back(LowerBody().Position());
      Steps(1);
    }
    return trail;
  }

  game::BicycleRider* riderComponent = nullptr;
  game::CrashDamageManager* damage = nullptr;
  int getUps = 0;
};

}  // namespace rider_test
