#include "game/bicycle/AI_FlightBenchmark.h"

#include "engine/reflect/Instantiate.h"
#include "engine/reflect/Prefab.h"
#include "game/bicycle/SO_BicycleComponentsCatalog.h"
#include "game/bicycle/SO_BicycleConfiguration.h"
#include "game/rider/BicycleRider.h"
#include "tests/game/bicycle/FlightFixture.h"

namespace bicycle_test {
namespace {

using game::AI_FlightBenchmark;

// The shipped benchmark flying the shipped bicycle, switched on once it has started.
class FlightBenchmarkTest : public FlightFixture {
 protected:
  void SetUp() override {
    FlightFixture::SetUp();
    const auto* prefab = registry.Find<engine::Prefab>("prefabs/bicycle/FlightBenchmark");
    ASSERT_NE(prefab, nullptr);
    engine::SceneObject* object = engine::Instantiate(*prefab);
    ASSERT_NE(object, nullptr);
    benchmark = object->GetComponent<AI_FlightBenchmark>();
    ASSERT_NE(benchmark, nullptr);
    benchmark->Bike = bike;
    Frames(1);
  }

  // Frames until the condition holds, the attempt ends or the game time runs out; whether it held.
  template <class Condition>
  bool FlyUntil(Condition condition, float seconds = 60.0f) {
    return RunUntil([&] { return condition() || bike->AttemptEnded(); }, seconds) && condition();
  }
  bool Airborne() const { return bike->PropellerLockedIn && bike->IsInAir(); }

  AI_FlightBenchmark* benchmark = nullptr;
};

TEST_F(FlightBenchmarkTest, StaysOffUntilSwitchedOnThenFliesFromTakeOff) {
  EXPECT_FALSE(benchmark->Enabled());
  EXPECT_EQ(benchmark->state, AI_FlightBenchmark::State::TakeOff);
  EXPECT_EQ(engine::Time::TargetFrameRate(), AI_FlightBenchmark::TARGET_FRAME_RATE);
  Frames(30);
  EXPECT_FALSE(controls->GoForwardPressed());
  EXPECT_FALSE(bike->PropellerLockedIn);

  EXPECT_TRUE(benchmark->ToggleBenchmark());
  ASSERT_TRUE(FlyUntil([&] { return Airborne(); }));
  EXPECT_EQ(benchmark->state, AI_FlightBenchmark::State::Flight);
  // Engaged by the benchmark without the engagement kick, and flight propulsion only after the delay.
  EXPECT_EQ(benchmark->propulsionMode, AI_FlightBenchmark::PropulsionMode::LiftOffPropulsion);
  const float engaged = engine::Time::GameTime();
  ASSERT_TRUE(
      FlyUntil([&] { return benchmark->propulsionMode == AI_FlightBenchmark::PropulsionMode::FlightPropulsion; }));
  EXPECT_NEAR(engine::Time::GameTime() - engaged, benchmark->energySavingDelay, 2.0f * FRAME);
}

TEST_F(FlightBenchmarkTest, TakeOffEndsAtTheWheelsTopSpeedWhileStillOnTheGround) {
  // The weakest and the strongest parts: the wheel's top speed must come before the slope lifts the bicycle.
  using Kind = game::SO_BicycleComponent::Kind;
  const auto* catalog = registry.Find<game::SO_BicycleComponentsCatalog>(game::FlightSceneBuilder::COMPONENTS_CATALOG);
  ASSERT_NE(catalog, nullptr);
  game::SO_BicycleConfiguration& configuration = *bike->Configuration.Get();
  for (const size_t tier : {size_t{0}, size_t{3}}) {
    SCOPED_TRACE(tier + 1);
    configuration.SetPropeller(catalog->ListOf(Kind::Propeller)[tier].Get());
    configuration.SetWings(catalog->ListOf(Kind::Wings)[tier].Get());
    configuration.SetChainWheel(catalog->ListOf(Kind::Chain)[tier].Get());
    engine::Random::InitState(SEED);
    bike->ResetBicycle();
    Frames(2);
    benchmark->SetBenchmarkEnabled(true);
    bool liftedOffFirst = false;
    ASSERT_TRUE(FlyUntil(
        [&] {
          // Clear of the ground at speed before the run-up ended: the slope lifted it first.
          liftedOffFirst =
              liftedOffFirst || (bike->IsInAir() && bike->GetAltitude() > 1.0f && body->Velocity().x > 10.0f);
          return benchmark->state == AI_FlightBenchmark::State::Flight;
        },
        20.0f));
    EXPECT_FALSE(liftedOffFirst);
    EXPECT_TRUE(bike->IsOnGround());
    EXPECT_TRUE(bike->Rider()->IsMaxSpeed());
    EXPECT_FALSE(bike->PropellerLockedIn);
    // And the flight follows from there.
    EXPECT_TRUE(FlyUntil([&] { return Airborne(); }, 20.0f));
    benchmark->SetBenchmarkEnabled(false);
  }
}

TEST_F(FlightBenchmarkTest, SwitchingOffInFlightClearsEveryControlAtOnce) {
  benchmark->SetBenchmarkEnabled(true);
  // In the air with go held and a lean under way, so that every value has something to clear.
  ASSERT_TRUE(FlyUntil([&] { return Airborne() && controls->GoForward() && controls->Tilt() != 0.0f; }));
  EXPECT_FALSE(benchmark->ToggleBenchmark());
  EXPECT_FALSE(controls->GoForward());
  EXPECT_EQ(controls->Tilt(), 0.0f);
  EXPECT_FALSE(controls->GoForwardPressed());
  EXPECT_FALSE(controls->TiltLeftPressed());
  EXPECT_FALSE(controls->TiltRightPressed());
  // And it writes nothing more while off.
  Frames(10);
  EXPECT_FALSE(controls->GoForward());
  EXPECT_EQ(controls->Tilt(), 0.0f);
}

TEST_F(FlightBenchmarkTest, WithoutEnergySavingGoIsHeldForTheWholeFlight) {
  // Energy saving on releases go at some point of the flight; off, never until the attempt ends.
  for (const bool conserve : {true, false}) {
    SCOPED_TRACE(conserve);
    Frames(1);
    benchmark->conserveEnergy = conserve;
    benchmark->SetBenchmarkEnabled(true);
    ASSERT_TRUE(FlyUntil([&] { return Airborne(); }));
    int flightFrames = 0;
    int released = 0;
    while (!bike->AttemptEnded() && engine::Time::GameTime() < 600.0f) {
      ++flightFrames;
      if (!controls->GoForwardPressed()) ++released;
      Frames(1);
    }
    ASSERT_TRUE(bike->AttemptEnded());
    EXPECT_GT(flightFrames, 60);
    if (conserve) {
      EXPECT_GT(released, 0);
    } else {
      EXPECT_EQ(released, 0);
    }
    engine::Random::InitState(SEED);
    bike->ResetBicycle();
  }
}

TEST_F(FlightBenchmarkTest, AResetStartsAgainFromTakeOff) {
  benchmark->SetBenchmarkEnabled(true);
  ASSERT_TRUE(FlyUntil([&] { return Airborne(); }));
  ASSERT_EQ(benchmark->state, AI_FlightBenchmark::State::Flight);
  // Reset while the energy-saving delay of this flight still counts: the next attempt starts over.
  bike->ResetBicycle();
  EXPECT_EQ(benchmark->state, AI_FlightBenchmark::State::TakeOff);
  EXPECT_EQ(benchmark->propulsionMode, AI_FlightBenchmark::PropulsionMode::LiftOffPropulsion);
  // Past the end of the old delay, still well inside the new run-up.
  Frames(static_cast<int>((benchmark->energySavingDelay + 0.3f) / FRAME));
  EXPECT_FALSE(bike->PropellerLockedIn);
  EXPECT_EQ(benchmark->state, AI_FlightBenchmark::State::TakeOff);
  EXPECT_EQ(benchmark->propulsionMode, AI_FlightBenchmark::PropulsionMode::LiftOffPropulsion);
  // It flies that attempt too.
  EXPECT_TRUE(FlyUntil([&] { return Airborne(); }));
}

// Far below its target the band shifts by at most maxAltitudeCorrection degrees; with the energy spent it aims
// for landingAltitude instead, and comes down.
TEST_F(FlightBenchmarkTest, TheAltitudeShiftOfThePitchBandIsCappedAndASpentBicycleAimsToLand) {
  benchmark->SetBenchmarkEnabled(true);
  ASSERT_TRUE(FlyUntil([&] { return Airborne(); }));
  body->SetIsKinematic(true);
  const float high = bike->GetTransform().Position().y + 150.0f;
  const float altitude = [&] {
    bike->GetTransform().SetPosition(engine::Vector3(bike->GetTransform().Position().x, high, 50.0f));
    return bike->GetAltitude();
  }();
  const float top = benchmark->targetAngle + benchmark->angleRange / 2.0f;
  enum class Lean { Back, None, Forward };
  struct Case {
    float target, correction, landing, energy, pitch;
    Lean lean;
  } cases[] = {
      // 150 m too low: without the cap the band stands far above any pitch.
      {altitude + 150.0f, 1000.0f, 0.0f, 1.0f, top + 12.0f, Lean::Back},
      {altitude + 150.0f, 10.0f, 0.0f, 1.0f, top + 12.0f, Lean::Forward},
      {altitude + 150.0f, 10.0f, 0.0f, 1.0f, top + 8.0f, Lean::None},
      // Spent: the landing altitude far below wins over the target far above.
      {altitude + 150.0f, 10.0f, 3.0f, 0.0f, top - 8.0f, Lean::Forward},
      {altitude + 150.0f, 10.0f, 3.0f, 0.5f, top - 8.0f, Lean::Back},
      {altitude + 150.0f, 10.0f, 0.0f, 0.0f, top - 8.0f, Lean::Back},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.correction << " " << c.landing << " " << c.energy << " " << c.pitch);
    benchmark->targetAltitude = c.target;
    benchmark->maxAltitudeCorrection = c.correction;
    benchmark->landingAltitude = c.landing;
    physics->SetEnergy(c.energy);
    bike->GetTransform().SetRotation(engine::Rotation::Euler(0.0f, 0.0f, c.pitch));
    benchmark->FixedUpdate();
    EXPECT_EQ(controls->TiltLeftPressed(), c.lean == Lean::Back);
    EXPECT_EQ(controls->TiltRightPressed(), c.lean == Lean::Forward);
  }
}

}  // namespace
}  // namespace bicycle_test
