#include <cmath>

#include "game/bicycle/SO_BicycleComponentsCatalog.h"
#include "game/bicycle/SO_BicycleConfiguration.h"
#include "tests/game/bicycle/FlightFixture.h"

namespace bicycle_test {
namespace {

using engine::Vector3;
using Kind = game::SO_BicycleComponent::Kind;

// The flight model on flat ground, where nothing but the controls changes what it does.
class BicyclePhysicsTest : public FlightFixture {
 protected:
  bool WithWorld() const override { return false; }

  void SetUp() override {
    FlightFixture::SetUp();
    configuration = bike->Configuration.Get();
    catalog = registry.Find<game::SO_BicycleComponentsCatalog>(game::FlightSceneBuilder::COMPONENTS_CATALOG);
    // Down from the start height and settled on both wheels.
    Steps(60);
    ASSERT_EQ(bike->WheelsOnGround(), 2);
  }
  // Gliding high above the ground in propeller mode.
  void Fly(float speed) {
    auto place = [&] {
      bike->GetTransform().SetPositionAndRotation(Vector3(bike->GetTransform().Position().x, 200.0f, 50.0f),
                                                  engine::Rotation::Identity());
      body->SetVelocity(Vector3(speed, 0.0f, 0.0f));
      body->SetAngularVelocity(Vector3(0.0f));
    };
    // Aloft before engaging: a front wheel touching down once the propeller is engaged is a crash.
    place();
    bike->TogglePropulsionMode(false);
    // The rider's lever pull switches the propulsion half-way through its clip.
    for (int step = 0; bike->PropulsionMode() != game::Enums::PropulsionMode::Propeller; ++step) {
      ASSERT_LT(step, 100) << "the lever pull never switched to the propeller";
      Steps(1);
    }
    place();
    // The wheels notice at their next step, the flight model one step after that.
    Steps(3);
    ASSERT_TRUE(bike->IsInAir());
  }

  game::SO_BicycleConfiguration* configuration = nullptr;
  game::SO_BicycleComponentsCatalog* catalog = nullptr;
};

TEST_F(BicyclePhysicsTest, EnergyIsSpentPedallingAndPushingAndRegainedGlidingButNotFromEmpty) {
  const float wheelUse = configuration->GetWheelEnergyConsumption() / 1000.0f;
  const float propellerUse = configuration->GetPropellerEnergyConsumption() / 1000.0f;
  const float regain = configuration->GetEnergyRegeneration() / 1000.0f;
  ASSERT_GT(regain, 0.0f);

  // The go control reaches the simulation at the next frame.
  controls->SetGoForwardPressed(true);
  Steps(1);
  float before = physics->Energy();
  Steps(50);
  EXPECT_NEAR(before - physics->Energy(), 50 * wheelUse, 1e-5f);
  EXPECT_GT(body->Velocity().x, 1.0f);

  Fly(20.0f);
  before = physics->Energy();
  Steps(20);
  EXPECT_NEAR(before - physics->Energy(), 20 * propellerUse, 1e-5f);
  EXPECT_NEAR(glm::length(physics->PropulsionForce()), configuration->GetPropellerThrust(), 1e-4f);

  controls->SetGoForwardPressed(false);
  Steps(1);
  before = physics->Energy();
  Steps(30);
  EXPECT_NEAR(physics->Energy() - before, 30 * regain, 1e-5f);
  // Never above full.
  physics->SetEnergy(1.0f - 0.5f * regain);
  Steps(3);
  EXPECT_EQ(physics->Energy(), 1.0f);

  // Spent is spent: nothing comes back at exactly 0, and holding go pushes nothing, though the propeller's
  // sway still builds.
  physics->SetEnergy(0.0f);
  Steps(30);
  EXPECT_EQ(physics->Energy(), 0.0f);
  EXPECT_FALSE(physics->HasEnergy());
  controls->SetGoForwardPressed(true);
  Steps(30);
  EXPECT_EQ(physics->PropulsionForce(), Vector3(0.0f));
  EXPECT_GT(physics->SwayInfluence(), 0.9f);
  EXPECT_EQ(physics->Energy(), 0.0f);
}

TEST_F(BicyclePhysicsTest, PedallingOnTheGroundIsHeldBackAtLowSpeedAndBoostedByLeaning) {
  controls->SetGoForwardPressed(true);
  Steps(2);
  // At a standstill the pedalling difficulty withholds all but 1 / difficulty of the thrust.
  const float speed = physics->ForwardSpeed();
  const float difficulty = configuration->GetPedallingDifficulty();
  const float expected = configuration->GetWheelThrust() *
                         (1.0f / difficulty + std::pow(speed * 0.05f, difficulty) * (1.0f - 1.0f / difficulty));
  EXPECT_NEAR(physics->PropulsionForce().x, expected, 0.05f);
  EXPECT_LT(physics->PropulsionForce().x, 0.75f * configuration->GetWheelThrust());

  // Leaning back while pedalling slowly: the standing boost, no lean torque, and the wheel costs 1.5 times.
  controls->SetTiltLeftPressed(true);
  Steps(2);
  ASSERT_TRUE(bike->StandingBoost());
  ASSERT_FALSE(bike->ForwardBoost());
  float before = physics->Energy();
  Steps(10);
  EXPECT_NEAR(before - physics->Energy(), 10 * 1.5f * configuration->GetWheelEnergyConsumption() / 1000.0f, 1e-5f);
  EXPECT_EQ(physics->LeanTorque(), 0.0f);

  // Leaning forward with the front wheel down: the forward boost, and the wheel costs 1.2 times.
  controls->SetTiltLeftPressed(false);
  controls->SetTiltRightPressed(true);
  Steps(2);
  ASSERT_TRUE(bike->ForwardBoost());
  ASSERT_FALSE(bike->StandingBoost());
  before = physics->Energy();
  Steps(10);
  EXPECT_NEAR(before - physics->Energy(), 10 * 1.2f * configuration->GetWheelEnergyConsumption() / 1000.0f, 1e-5f);
  EXPECT_EQ(physics->LeanTorque(), 0.0f);
}

TEST_F(BicyclePhysicsTest, FittedComponentsChangeThrustDragAndMassAtTheNextStep) {
  const game::SO_BicycleComponent* strongest = catalog->ListOf(Kind::Propeller).back().Get();
  const game::SO_BicycleComponent* lightest = catalog->ListOf(Kind::Wings).back().Get();
  ASSERT_NE(configuration->Propeller(), strongest);
  ASSERT_TRUE(configuration->IsGameplayConf);
  controls->SetGoForwardPressed(true);
  Fly(20.0f);
  const float baseThrust = configuration->GetPropellerThrust();
  EXPECT_NEAR(glm::length(physics->PropulsionForce()), baseThrust, 1e-4f);

  configuration->SetPropeller(const_cast<game::SO_BicycleComponent*>(strongest));
  configuration->SetWings(const_cast<game::SO_BicycleComponent*>(lightest));
  // The mass follows the swap at once; thrust and drag at the next step.
  EXPECT_EQ(body->Mass(), configuration->GetMass());
  EXPECT_LT(body->Mass(), configuration->mass);
  const Vector3 local = glm::inverse(body->Rotation()) * body->Velocity();
  Steps(1);
  EXPECT_NEAR(glm::length(physics->PropulsionForce()), configuration->GetPropellerThrust(), 1e-4f);
  EXPECT_GT(configuration->GetPropellerThrust(), 1.4f * baseThrust);
  EXPECT_NEAR(physics->Drag().x, -configuration->GetHorizontalDrag() * local.x * std::abs(local.x), 1e-4f);
  EXPECT_LT(configuration->GetHorizontalDrag(), configuration->horizontalDrag);
  EXPECT_EQ(physics->Drag().z, 0.0f);
}

TEST_F(BicyclePhysicsTest, TheTutorialLimitCapsOnlyTheNoseUpPitch) {
  struct Case {
    float pitch;
    float expected;
  };
  for (const Case& pitch : {Case{25.0f, 20.0f}, Case{-30.0f, -30.0f}}) {
    SCOPED_TRACE(pitch.pitch);
    Fly(15.0f);
    physics->TutorialLimits = true;
    controls->SetTiltLeftPressed(pitch.pitch > 0.0f);
    controls->SetTiltRightPressed(pitch.pitch < 0.0f);
    Steps(1);
    body->SetRotation(engine::Rotation::Euler(0.0f, 0.0f, pitch.pitch));
    body->SetAngularVelocity(Vector3(0.0f));
    Steps(1);
    EXPECT_NEAR(Pitch(), pitch.expected, 0.5f);
    // The lean of a capped step is dropped; elsewhere the rider leans as usual.
    EXPECT_EQ(physics->LeanTorque() == 0.0f, pitch.pitch > 0.0f);
    bike->ResetBicycle();
    EXPECT_FALSE(physics->TutorialLimits);
    controls->SetGoForwardPressed(true);
  }
}

}  // namespace
}  // namespace bicycle_test
