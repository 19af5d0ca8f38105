/*
 * Plays complete flight attempts in the simulation and checks what a landing, a crash and a reset
 * leave behind in the bicycle, the records, the player store and the analytics file. SetUp()
 * subscribes to the bicycle's and the records' events, and the handlers copy the values at the
 * moment each event is raised, since the simulation runs on afterwards. The tests then drive the
 * bicycle with RideAttempt(), with the controls or by setting its pose, advance it by frames or
 * physics steps, and compare the copies with the final state. Counters such as landings and
 * crashes add up over a test, so loops compare them with the count taken before.
 */
#include <fstream>
#include <string>
#include <vector>

#include "game/bicycle/AI_AttemptLanded.h"
#include "game/bicycle/DetachablePart.h"
#include "game/bicycle/SO_BicycleComponent.h"
#include "game/bicycle/SO_BicycleComponentsCatalog.h"
#include "game/bicycle/SO_BicycleConfiguration.h"
#include "game/core/Constants.h"
#include "game/progress/PrefsManager.h"
#include "tests/game/bicycle/FlightFixture.h"

namespace bicycle_test {
namespace {

using engine::Vector3;
using game::Constants;
using game::PrefsManager;

// Whole attempts on the shipped content, ridden by a scripted player.
class BicycleAttemptTest : public FlightFixture {
 protected:
  // Holds the arguments of the records' landing event in the order the event passes them. The
  // handler fills it by position with a braced list, so a field moved here would silently receive
  // another value of a convertible type.
  struct LandedValues {
    float time = 0.0f;
    float distance = 0.0f;
    Vector3 landingPosition{0.0f};
    bool distanceRecord = false;
    game::SO_BicycleComponent* unlocked = nullptr;
    bool gameCompleted = false;
  };

  // The base SetUp() has to come first, because it provides the bike and the records whose events
  // are subscribed to below.
  void SetUp() override {
    FlightFixture::SetUp();
    // Wheel contact, position and time are sampled inside the event: after a record landing the
    // bicycle pedals on, so reading them once RideAttempt() has returned could give later values.
    bike->onAttemptLanded.Subscribe([this] {
      ++landings;
      touchdownVelocity = bike->velocityHistory.front().y;
      frontTouching = parts->frontWheel->TouchingGround();
      rearWheelAtLanding = parts->rearWheel->GetTransform().Position();
      takeOffX = records->LastContactPointDistance();
      flightTime = records->CurrentAttemptTime();
    });
    bike->onAttemptCrashed.Subscribe([this] { ++crashes; });
    records->onAttemptLanded.Subscribe([this](float time, float distance, Vector3 position, bool record,
                                              game::SO_BicycleComponent* unlocked, bool completed) {
      landed.push_back({time, distance, position, record, unlocked, completed});
    });
  }

  // Finds the lines by plain text search. The closing quote is part of the pattern, so an event
  // whose name merely starts with the requested one does not match. If the file cannot be opened
  // the first getline fails and the result is empty.
  std::vector<std::string> AnalyticsLines(const std::string& event) const {
    std::vector<std::string> lines;
    std::ifstream in(storeDirectory.Path() / engine::AnalyticsService::FILE_NAME);
    for (std::string line; std::getline(in, line);)
      if (line.find("\"event\":\"" + event + "\"") != std::string::npos) lines.push_back(line);
    return lines;
  }

  int landings = 0;
  int crashes = 0;
  float touchdownVelocity = 0.0f;
  // Starts as true so that the check for a rear-wheel landing can pass only if the landing handler
  // has run.
  bool frontTouching = true;
  Vector3 rearWheelAtLanding{0.0f};
  float takeOffX = 0.0f;
  float flightTime = 0.0f;
  std::vector<LandedValues> landed;
};

TEST_F(BicycleAttemptTest, AnAttemptRiddenToALandingIsMeasuredStoredAndReported) {
  ASSERT_TRUE(RideAttempt());
  ASSERT_EQ(landings, 1);
  EXPECT_EQ(crashes, 0);
  // Rear wheel first, gently, after the propeller was engaged.
  EXPECT_FALSE(frontTouching);
  // Falling gives a negative y velocity, so a gentle touchdown is one that is not below the limit.
  EXPECT_GE(touchdownVelocity, game::Bicycle::CrashLandingVelocity);
  EXPECT_TRUE(bike->PropellerLockedIn);
  EXPECT_TRUE(bike->Landed());
  EXPECT_TRUE(bike->AttemptEnded());
  EXPECT_FALSE(bike->Crashed());
  EXPECT_FALSE(bike->EnergyConsumptionEnabled());
  EXPECT_FALSE(controls->Enabled());

  // The records' event, once, with the flight measured from the take-off point.
  ASSERT_EQ(landed.size(), 1u);
  const LandedValues& values = landed.front();
  // Compared exactly: the reported time must be the very value the records held when the bicycle
  // announced its landing, not one from a later step.
  EXPECT_EQ(values.time, flightTime);
  EXPECT_GT(values.time, 5.0f);
  EXPECT_EQ(values.landingPosition, rearWheelAtLanding);
  // Distance counts along x only, from the last ground contact to the rear wheel: a take-off at 80
  // and a touchdown at 240 would give 160.
  EXPECT_FLOAT_EQ(values.distance, rearWheelAtLanding.x - takeOffX);
  EXPECT_GT(values.distance, 150.0f) << "the first tier flies a short distance";
  EXPECT_TRUE(values.distanceRecord) << "the first landing beats a best of 0";
  ASSERT_NE(values.unlocked, nullptr);
  EXPECT_EQ(values.unlocked->id, "ChainT2") << "the cheapest unlock the flight reached, and only that one";
  EXPECT_FALSE(values.gameCompleted);

  // The best values and the unlock are in the store, flushed: a new run reads them.
  engine::PlayerStore::Close();
  // Reopening the same directory forces the values to come from what was written, not from what
  // the closed store still had in memory.
  engine::PlayerStore::Open(storeDirectory.Path());
  EXPECT_EQ(PrefsManager::GetFloat(Constants::KEY_BEST_DISTANCE), values.distance);
  EXPECT_EQ(PrefsManager::GetFloat(Constants::KEY_BEST_TIME), values.time);
  EXPECT_EQ(PrefsManager::GetString(Constants::KEY_COMPONENT_UNLOCKED), "ChainT2");
  // Indices count from 0, so 1 stands for the second chain, ChainT2, while wings and propeller
  // remain at their first tier.
  EXPECT_EQ(PrefsManager::GetInt(Constants::KEY_UNLOCKED_CHAIN_INDEX), 1);
  EXPECT_EQ(PrefsManager::GetInt(Constants::KEY_UNLOCKED_WINGS_INDEX), 0);
  EXPECT_EQ(PrefsManager::GetInt(Constants::KEY_UNLOCKED_PROPELLER_INDEX), 0);

  // Reported once, after the records had measured it.
  const std::vector<std::string> attempts = AnalyticsLines("flight_attempt");
  ASSERT_EQ(attempts.size(), 1u);
  EXPECT_NE(attempts.front().find("\"success\":\"True\""), std::string::npos) << attempts.front();
  EXPECT_NE(attempts.front().find("\"chain_tier\":1"), std::string::npos) << attempts.front();
  EXPECT_EQ(AnalyticsLines("unlock_achievement").size(), 1u);

  // A record: the bicycle pedals on by itself and cannot crash, until the next reset removes the autopilot.
  EXPECT_NE(bike->GetComponent<game::AI_AttemptLanded>(), nullptr);
  EXPECT_FALSE(bike->CanCrash());
  Frames(30);
  EXPECT_TRUE(controls->GoForward());
  EXPECT_GT(bike->GetTransform().Position().x, rearWheelAtLanding.x + 5.0f);
  EXPECT_NE(records->FlagboyInstance(), nullptr);
  ResetBehindFade();
  EXPECT_EQ(bike->GetComponent<game::AI_AttemptLanded>(), nullptr);
  EXPECT_TRUE(bike->CanCrash());
  EXPECT_EQ(records->FlagboyInstance(), nullptr);
  // Neither the ride after the landing nor the reset may announce a second landing.
  EXPECT_EQ(landings, 1);
}

TEST_F(BicycleAttemptTest, EachTierOfComponentsFliesFurtherThanTheOneBefore) {
  using Kind = game::SO_BicycleComponent::Kind;
  const auto* catalog = registry.Find<game::SO_BicycleComponentsCatalog>(game::FlightSceneBuilder::COMPONENTS_CATALOG);
  // Taken by reference so that the setters below change the configuration the bicycle itself rides
  // with; a copy would leave it on its old parts.
  game::SO_BicycleConfiguration& configuration = *bike->Configuration.Get();
  float previous = 0.0f;
  for (size_t tier = 0; tier < 4; ++tier) {
    SCOPED_TRACE(tier + 1);
    configuration.SetPropeller(catalog->ListOf(Kind::Propeller)[tier].Get());
    configuration.SetWings(catalog->ListOf(Kind::Wings)[tier].Get());
    configuration.SetChainWheel(catalog->ListOf(Kind::Chain)[tier].Get());
    // Seeded again before each reset, so that random draws start from the same sequence for every
    // tier and the distances differ because of the parts.
    engine::Random::InitState(SEED);
    ResetBehindFade();
    Frames(2);
    const int landingsBefore = landings;
    ASSERT_TRUE(RideAttempt(120.0f));
    ASSERT_EQ(landings, landingsBefore + 1) << "the scripted rider lands every tier";
    const float distance = landed.back().distance;
    // With 200 flown by the previous tier, this one must exceed 220. The first tier is compared
    // with 0 and only has to cover some distance.
    EXPECT_GT(distance, previous * 1.1f) << "at least a tenth further than the tier before";
    previous = distance;
  }
}

TEST_F(BicycleAttemptTest, DivingIntoTheGroundInFlightCrashesAndRecordsNothing) {
  // Fly as a player would until the climb has used a fifth of the energy, then push the nose down.
  ASSERT_TRUE(
      RunUntil([this] { return !PilotFrame() || (bike->PropellerLockedIn && physics->Energy() < 0.6f); }, 60.0f));
  // The wait above also stops when PilotFrame() returns false, so this confirms that the attempt
  // is still running before the dive begins.
  ASSERT_FALSE(bike->AttemptEnded());
  controls->SetGoForwardPressed(true);
  // The scripted pilot may have left this side pressed, so it is released before the opposite lean
  // is held.
  controls->SetTiltLeftPressed(false);
  controls->SetTiltRightPressed(true);
  ASSERT_TRUE(RunUntil([this] { return bike->AttemptEnded(); }, 20.0f));
  // Running on after the crash lets a repeated crash or a late landing show up in the counts
  // below.
  Frames(15);

  EXPECT_EQ(crashes, 1);
  EXPECT_EQ(landings, 0);
  EXPECT_TRUE(bike->Crashed());
  EXPECT_FALSE(bike->Landed());
  // The rigid body tumbles freely on its crash colliders, and the loose parts are off.
  EXPECT_EQ(body->Constraints(), engine::RIGIDBODY_CONSTRAINTS_NONE);
  EXPECT_FALSE(parts->defaultCollider->ActiveSelf());
  EXPECT_TRUE(parts->crashedCollider->ActiveSelf());
  EXPECT_FALSE(parts->DetachablePartsConnected());
  // The loose parts (lamp, propeller mount, ...) were found when the bicycle woke.
  EXPECT_FALSE(parts->DetachableParts().empty());
  for (const engine::Ref<game::DetachablePart>& part : parts->DetachableParts())
    EXPECT_FALSE(part->RigidBody()->IsKinematic());

  EXPECT_TRUE(landed.empty());
  EXPECT_FALSE(engine::PlayerStore::HasKey(Constants::KEY_BEST_DISTANCE));
  EXPECT_FALSE(engine::PlayerStore::HasKey(Constants::KEY_COMPONENT_UNLOCKED));
  // A crash is reported like a landing, exactly once, and differs in its success value.
  const std::vector<std::string> attempts = AnalyticsLines("flight_attempt");
  ASSERT_EQ(attempts.size(), 1u);
  EXPECT_NE(attempts.front().find("\"success\":\"False\""), std::string::npos) << attempts.front();
}

TEST_F(BicycleAttemptTest, TurningToFaceUphillCrashesOnTheGroundAndInTheAir) {
  // Height 0 turns the bicycle where it rides, and 20 lifts it clear of the ground first, so both
  // situations must detect the turn.
  for (const float height : {0.0f, 20.0f}) {
    SCOPED_TRACE(height);
    ResetBehindFade();
    const int crashesBefore = crashes;
    Steps(60);
    ASSERT_FALSE(bike->AttemptEnded());
    const Vector3 position = bike->GetTransform().Position() + Vector3(0.0f, height, 0.0f);
    // Nose up past the vertical: the forward axis points back up the slope.
    bike->GetTransform().SetPositionAndRotation(position, engine::Rotation::Euler(0.0f, 0.0f, 95.0f));
    // One physics step must be enough. At 95 degrees the x part of the forward axis is about
    // -0.09, so even a slight turn past the vertical counts.
    Steps(1);
    EXPECT_EQ(crashes, crashesBefore + 1);
    EXPECT_TRUE(bike->Crashed());
  }
}

TEST_F(BicycleAttemptTest, AResetStartsOneMetreAboveANewLandscapeLevelAndAtRest) {
  int resets = 0;
  // The pose and motion the reset leaves, seen as it announces itself (behind the fade, before the next
  // physics step moves the bicycle on).
  Vector3 position{0.0f}, velocity{1.0f}, angularVelocity{1.0f};
  // These starting values differ from those a reset should leave, so the comparisons below cannot
  // pass if the handler never ran.
  engine::Quaternion rotation{0.0f, 0.0f, 0.0f, 0.0f};
  bike->onBikeReset.Subscribe([&] {
    ++resets;
    position = bike->GetTransform().Position();
    rotation = bike->GetTransform().Rotation();
    velocity = body->Velocity();
    angularVelocity = body->AngularVelocity();
  });
  // Pedal off, engage the propeller, then crash by turning round.
  controls->SetGoForwardPressed(true);
  Frames(60);
  controls->TogglePropulsionPressed();
  bike->GetTransform().SetRotation(engine::Rotation::Euler(0.0f, 0.0f, 180.0f));
  Frames(5);
  ASSERT_TRUE(bike->Crashed());
  game::TerrainManager* terrain = game::TerrainManager::Instance();
  const float oldOffset = terrain->RandomnessOffset();

  ResetBehindFade();
  EXPECT_EQ(resets, 1);
  EXPECT_NE(terrain->RandomnessOffset(), oldOffset);
  // The offset must be a whole number, which is the case exactly when rounding it down leaves it
  // unchanged.
  EXPECT_EQ(terrain->RandomnessOffset(), std::floor(terrain->RandomnessOffset()));
  // Read after the reset, so it is the height of the new landscape at the start: ground at 4 means
  // the bicycle must have been placed at 5.
  const float ground = terrain->GetHeightAtPosition(0.0f, game::Bicycle::ZPlaneCoordinate);
  EXPECT_EQ(position, Vector3(0.0f, ground + 1.0f, 50.0f));
  EXPECT_EQ(rotation, engine::Rotation::Identity());
  EXPECT_EQ(velocity, Vector3(0.0f));
  EXPECT_EQ(angularVelocity, Vector3(0.0f));
  // Leaves movement along x and y and rotation about z, which undoes the unconstrained tumbling of
  // a crash.
  EXPECT_EQ(body->Constraints(),
            static_cast<uint32_t>(engine::FREEZE_POSITION_Z | engine::FREEZE_ROTATION_X | engine::FREEZE_ROTATION_Y));
  EXPECT_FALSE(bike->AttemptEnded());
  EXPECT_FALSE(bike->Crashed());
  EXPECT_FALSE(bike->IsReseting());
  EXPECT_TRUE(bike->CanCrash());
  EXPECT_TRUE(bike->EnergyConsumptionEnabled());
  EXPECT_FALSE(bike->PropellerLockedIn);
  EXPECT_EQ(bike->PropulsionMode(), game::Enums::PropulsionMode::BikeWheel);
  EXPECT_EQ(physics->Energy(), 1.0f);
  EXPECT_TRUE(controls->Enabled());
  EXPECT_FALSE(controls->GoForwardPressed());
  EXPECT_TRUE(parts->defaultCollider->ActiveSelf());
  EXPECT_FALSE(parts->crashedCollider->ActiveSelf());
  EXPECT_TRUE(parts->DetachablePartsConnected());
  EXPECT_EQ(records->LevelTime(), 0.0f);

  // The new ground is there to land on, and the first touchdown of the run-up ends nothing.
  Frames(45);
  EXPECT_TRUE(bike->IsOnGround());
  EXPECT_NEAR(bike->GetAltitude(), 0.0f, 0.1f);
  EXPECT_FALSE(bike->AttemptEnded());

  // Fallen through the ground: reset, once.
  const Vector3 below = bike->GetTransform().Position() - Vector3(0.0f, 12.0f, 0.0f);
  bike->GetTransform().SetPosition(below);
  Frames(1);
  EXPECT_TRUE(bike->IsReseting());
  EXPECT_EQ(resets, 1) << "behind the fade, once the screen is black";
  // The fall only requests the reset, so the test waits for the second announcement instead of
  // expecting it in the same frame.
  ASSERT_TRUE(RunUntil([&] { return resets == 2; }, 2.0f));
  EXPECT_NEAR(bike->GetAltitude(), 1.0f, 0.2f);
  Frames(45);
  EXPECT_EQ(resets, 2);
}

}  // namespace
}  // namespace bicycle_test
