/*
 * Checks how a wheel touching the ground ends an attempt, without simulating a flight. Each case
 * resets the bicycle, poses it over the terrain, writes the flight flag and the velocity history
 * by hand and then triggers the wheel's landing directly. The outcome is read both from the
 * events, counted by the fixture, and from the bicycle's own state. The pose has to come before
 * the trigger, since the wheels' heights decide some of the cases.
 */
#include <string>
#include <vector>

#include "tests/game/bicycle/FlightFixture.h"

namespace bicycle_test {
namespace {

using engine::Vector3;

enum class Outcome { Nothing, Landed, Crashed };

struct Touchdown {
  const char* name;
  game::Enums::WheelType wheel;
  // Stands for the flight phase in the table: true in the rows in flight, false in those on the
  // run-up.
  bool propellerLockedIn;
  // The oldest recorded vertical velocity, m/s.
  float vy;
  // The front wheel's height above the ground minus the rear wheel's, m.
  float heightDifference;
  Outcome outcome;
};

// Which touchdowns end an attempt, and how: decided from the velocity before the impact, whether the flight
// has begun, and on the run-up whether the nose came down first.
const Touchdown TOUCHDOWNS[] = {
    {"rear in flight at exactly -6 lands", game::Enums::WheelType::Rear, true, -6.0f, 0.0f, Outcome::Landed},
    {"rear in flight at -6.01 crashes", game::Enums::WheelType::Rear, true, -6.01f, 0.0f, Outcome::Crashed},
    {"rear in flight, gently and nose down, lands", game::Enums::WheelType::Rear, true, -1.0f, -0.3f, Outcome::Landed},
    {"rear on the run-up is only a bump", game::Enums::WheelType::Rear, false, -5.0f, 0.0f, Outcome::Nothing},
    {"rear on the run-up too hard crashes", game::Enums::WheelType::Rear, false, -6.5f, 0.0f, Outcome::Crashed},
    {"front in flight crashes however gently", game::Enums::WheelType::Front, true, -0.5f, 0.0f, Outcome::Crashed},
    {"front on the run-up, level, is a bump", game::Enums::WheelType::Front, false, -3.0f, 0.0f, Outcome::Nothing},
    {"front on the run-up, rear 0.1 m higher, is a bump", game::Enums::WheelType::Front, false, -3.0f, -0.1f,
     Outcome::Nothing},
    {"front on the run-up, rear 0.3 m higher, crashes", game::Enums::WheelType::Front, false, -3.0f, -0.3f,
     Outcome::Crashed},
    {"front on the run-up too hard crashes", game::Enums::WheelType::Front, false, -6.5f, 0.0f, Outcome::Crashed},
};

class TouchdownTest : public FlightFixture {
 protected:
  // The base fixture goes first, as the subscriptions need its bicycle. They last for the whole
  // test, so the counters must be zeroed before each case.
  void SetUp() override {
    FlightFixture::SetUp();
    bike->onAttemptLanded.Subscribe([this] { ++landings; });
    bike->onAttemptCrashed.Subscribe([this] { ++crashes; });
  }

  // Holds the bicycle in the air beside the slope with the rear wheel 0.5 m above the ground and the front
  // wheel heightDifference above or below that, pitched to match.
  void Pose(float heightDifference) {
    const float rearX = 30.0f;
    float low = -60.0f;
    float high = 30.0f;
    // Bisection on the pitch: raising the nose raises the front wheel against the rear one, so a
    // difference that is too small moves the lower bound up. Forty halvings shrink the 90 degree
    // range to less than a billionth of a degree. The bicycle is left in the last pose tried.
    for (int i = 0; i < 40; ++i) {
      const float pitch = 0.5f * (low + high);
      PlaceRearWheelAt(rearX, 0.5f, pitch);
      const float difference = parts->frontWheel->GetWheelHeight() - parts->rearWheel->GetWheelHeight();
      // For a target of -0.3 the first pitch tried is -15 degrees; if that gives -0.2, the nose is
      // still too high and the upper bound drops to -15.
      if (difference < heightDifference) {
        low = pitch;
      } else {
        high = pitch;
      }
    }
  }
  void PlaceRearWheelAt(float x, float aboveGround, float pitch) {
    const engine::Quaternion rotation = engine::Rotation::Euler(0.0f, 0.0f, pitch);
    const Vector3 rearLocal = parts->rearWheel->GetTransform().LocalPosition();
    const float ground = game::TerrainManager::Instance()->GetHeightAtPosition(x, 50.0f);
    const Vector3 rear(x, ground + 0.34f + aboveGround, 50.0f);
    // Solves position + rotation * rearLocal = rear for the position, so the bicycle turns about
    // its rear wheel and that wheel stays put while the pitch is searched.
    bike->GetTransform().SetPositionAndRotation(rear - rotation * rearLocal, rotation);
  }

  int landings = 0;
  int crashes = 0;
};

TEST_F(TouchdownTest, TouchdownsAreClassifiedByWheelFlightPhaseSpeedAndAttitude) {
  for (const Touchdown& touchdown : TOUCHDOWNS) {
    SCOPED_TRACE(touchdown.name);
    bike->ResetBicycle();
    landings = 0;
    crashes = 0;
    Pose(touchdown.heightDifference);
    // Catches a height difference that no pitch between -60 and 30 degrees can reach; the search
    // itself would just stop at one end of the range.
    ASSERT_NEAR(parts->frontWheel->GetWheelHeight() - parts->rearWheel->GetWheelHeight(), touchdown.heightDifference,
                0.01f);
    bike->PropellerLockedIn = touchdown.propellerLockedIn;
    // Only the oldest entry carries the row's speed; the later ones are a gentle -0.1 m/s. If the
    // decision used a newer entry, the rows at -6.01 and -6.5 would no longer crash.
    bike->velocityHistory.assign(
        {Vector3(15.0f, touchdown.vy, 0.0f), Vector3(15.0f, -0.1f, 0.0f), Vector3(15.0f, -0.1f, 0.0f)});
    game::Wheel& wheel =
        touchdown.wheel == game::Enums::WheelType::Front ? *parts->frontWheel.Get() : *parts->rearWheel.Get();
    // No frame is stepped before the checks, so events and state must be settled by the time this
    // call returns.
    wheel.TriggerLanding();
    EXPECT_EQ(landings, touchdown.outcome == Outcome::Landed ? 1 : 0);
    EXPECT_EQ(crashes, touchdown.outcome == Outcome::Crashed ? 1 : 0);
    EXPECT_EQ(bike->AttemptEnded(), touchdown.outcome != Outcome::Nothing);
    EXPECT_EQ(bike->Landed(), touchdown.outcome == Outcome::Landed);
    EXPECT_EQ(bike->Crashed(), touchdown.outcome == Outcome::Crashed);
    // A crash touchdown releases the loose parts at once.
    EXPECT_EQ(parts->DetachablePartsConnected(), touchdown.outcome != Outcome::Crashed);
  }
}

TEST_F(TouchdownTest, EachAttemptEndsOnceWhicheverWheelComesDownNext) {
  struct Sequence {
    const char* name;
    game::Enums::WheelType first;
    game::Enums::WheelType second;
    Outcome outcome;
  };
  // On its own, the second wheel would give the other outcome: a front wheel in flight crashes, a
  // gentle rear wheel lands. The counts and flags therefore show that the first touchdown alone
  // decides.
  const Sequence sequences[] = {
      {"landed, then the front wheel comes down", game::Enums::WheelType::Rear, game::Enums::WheelType::Front,
       Outcome::Landed},
      {"crashed nose first, then the rear wheel comes down", game::Enums::WheelType::Front,
       game::Enums::WheelType::Rear, Outcome::Crashed},
  };
  for (const Sequence& sequence : sequences) {
    SCOPED_TRACE(sequence.name);
    bike->ResetBicycle();
    landings = 0;
    crashes = 0;
    Pose(0.0f);
    bike->PropellerLockedIn = true;
    // 2 m/s downwards is well within the 6 m/s a rear wheel survives, so speed plays no part in
    // either sequence.
    bike->velocityHistory.assign(3, Vector3(15.0f, -2.0f, 0.0f));
    const auto wheel = [this](game::Enums::WheelType type) -> game::Wheel& {
      return type == game::Enums::WheelType::Front ? *parts->frontWheel.Get() : *parts->rearWheel.Get();
    };
    wheel(sequence.first).TriggerLanding();
    wheel(sequence.second).TriggerLanding();
    EXPECT_EQ(landings, sequence.outcome == Outcome::Landed ? 1 : 0);
    EXPECT_EQ(crashes, sequence.outcome == Outcome::Crashed ? 1 : 0);
    EXPECT_EQ(bike->Landed(), sequence.outcome == Outcome::Landed);
    EXPECT_EQ(bike->Crashed(), sequence.outcome == Outcome::Crashed);
  }
}

}  // namespace
}  // namespace bicycle_test
