#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "apps/simulator/lib/FlightSimulator.h"
#include "apps/simulator/lib/SimulatorApp.h"
#include "engine/anim/AnimationTypes.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/reflect/AssetRegistry.h"
#include "engine/render/RenderTypes.h"
#include "engine/services/AnalyticsService.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/PlayerStore.h"
#include "game/core/Constants.h"
#include "game/core/ContentTypes.h"
#include "game/flow/FlightSceneBuilder.h"
#include "game/world/SO_LevelData.h"
#include "tests/apps/simulator/SimulatorProcess.h"
#include "tests/support/TempDirectory.h"
#include "tests/support/SourceTree.h"

namespace simulator_test {
namespace {

using pedalwing::AttemptResult;
using pedalwing::FlightSimulator;

using testing_support::ContentDirectory;

// The simulator's attempts in this process, on the shipped content and a throw-away store.
class SimulatorDeterminismTest : public ::testing::Test {
 protected:
  static constexpr int32_t SEED = 3;
  // Long enough for the run-up, the lift-off and the first seconds of flight.
  static constexpr float SHORT_ATTEMPT_SECONDS = 8.0f;

  void SetUp() override {
    engine::PlayerStore::Open(store.Path());
    engine::AnalyticsService::SetShared(std::make_shared<engine::AnalyticsService>(store.Path()));
    engine::RegisterRenderTypes();
    engine::RegisterAnimationTypes();
    game::RegisterContentTypes();
    const engine::LoadResult loaded = registry.LoadDirectory(ContentDirectory());
    ASSERT_TRUE(loaded.ok) << (loaded.errors.empty() ? std::string() : loaded.errors.front());
  }
  void TearDown() override {
    engine::AnalyticsService::SetShared(nullptr);
    engine::PlayerStore::Close();
    engine::PhysicsLayers::Reset();
    engine::MainThreadQueue::Discard();
  }

  FlightSimulator Simulator(int32_t seed, float attemptSeconds) const {
    FlightSimulator::Settings settings;
    settings.seed = seed;
    settings.attemptSeconds = attemptSeconds;
    return FlightSimulator(registry, settings);
  }

  engine::LogCapture log;
  testing_support::TempDirectory store;
  engine::AssetRegistry registry;
};

TEST_F(SimulatorDeterminismTest, AnAttemptFliesTheSameAfterOthersAsAloneOnItsSeed) {
  FlightSimulator inOrder = Simulator(SEED, SHORT_ATTEMPT_SECONDS);
  const AttemptResult first = inOrder.FlyAttempt(1);
  const AttemptResult second = inOrder.FlyAttempt(2);
  ASSERT_EQ(inOrder.Error(), "");
  EXPECT_EQ(second.seed, SEED + 1);

  // The second attempt alone, on the seed it used, after an unrelated one in the same process.
  FlightSimulator alone = Simulator(SEED + 1, SHORT_ATTEMPT_SECONDS);
  const AttemptResult unrelated = Simulator(SEED + 7, SHORT_ATTEMPT_SECONDS).FlyAttempt(1);
  const AttemptResult again = alone.FlyAttempt(1);
  EXPECT_EQ(again.trajectoryHash, second.trajectoryHash);
  EXPECT_EQ(again.distance, second.distance);
  EXPECT_EQ(again.gameSeconds, second.gameSeconds);
  // Seeds make different rides, so equal hashes mean equal trajectories rather than an empty hash.
  EXPECT_NE(first.trajectoryHash, second.trajectoryHash);
  EXPECT_NE(unrelated.trajectoryHash, second.trajectoryHash);
}

// A landing at or past the level's completion distance is reported as completing, in both forms and the summary.
TEST_F(SimulatorDeterminismTest, ALandingThatReachesTheCompletionDistanceIsReportedCompleted) {
  game::SO_LevelData* level = registry.Find<game::SO_LevelData>(game::FlightSceneBuilder::LEVEL_DATA);
  ASSERT_NE(level, nullptr);
  const AttemptResult flown = Simulator(SEED, FlightSimulator::DEFAULT_ATTEMPT_SECONDS).FlyAttempt(1);
  ASSERT_EQ(flown.outcome, pedalwing::AttemptOutcome::Landed);
  for (const float completion : {flown.distance, flown.distance + 0.01f}) {
    SCOPED_TRACE(completion);
    level->LevelCompletedDistance = completion;
    const AttemptResult result = Simulator(SEED, FlightSimulator::DEFAULT_ATTEMPT_SECONDS).FlyAttempt(1);
    ASSERT_EQ(result.distance, flown.distance);
    const bool completed = completion <= flown.distance;
    EXPECT_EQ(result.completed, completed);
    const nlohmann::json line = nlohmann::json::parse(pedalwing::SimulatorApp::FormatAttempt(result, true));
    EXPECT_EQ(line["completed"], completed);
    EXPECT_EQ(line["outcome"], "landed");
    const std::string text = pedalwing::SimulatorApp::FormatAttempt(result, false);
    EXPECT_EQ(text.find("completed") != std::string::npos, completed) << text;
  }
  pedalwing::RunSummary summary;
  summary.attempts = 3;
  summary.completed = 2;
  EXPECT_EQ(nlohmann::json::parse(pedalwing::SimulatorApp::FormatSummary(summary, true))["completed"], 2);
  EXPECT_NE(pedalwing::SimulatorApp::FormatSummary(summary, false).find("; 2 completed;"), std::string::npos);
}

TEST_F(SimulatorDeterminismTest, TheHandsOffPilotTakesOffAsTheBenchmarkAndThenFliesOtherwise) {
  FlightSimulator benchmark = Simulator(SEED, SHORT_ATTEMPT_SECONDS);
  FlightSimulator::Settings settings;
  settings.seed = SEED;
  settings.attemptSeconds = SHORT_ATTEMPT_SECONDS;
  settings.pilot = pedalwing::Pilot::HandsOff;
  FlightSimulator handsOff(registry, settings);
  const AttemptResult flown = benchmark.FlyAttempt(1);
  const AttemptResult left = handsOff.FlyAttempt(1);
  ASSERT_EQ(handsOff.Error(), "");
  // Both left the ground (heights from the run-up's 1 m drop on), and then their flights part.
  EXPECT_GT(flown.maxHeight, 2.0f);
  EXPECT_GT(left.maxHeight, 2.0f);
  EXPECT_NE(left.trajectoryHash, flown.trajectoryHash);
  EXPECT_EQ(handsOff.FlyAttempt(1).trajectoryHash, left.trajectoryHash);
}

// Processes of their own: nothing of this one's content or store is needed.
TEST(SimulatorProcessTest, AttemptsInOneProcessMatchOneProcessPerAttempt) {
  constexpr int32_t SEED = 3;
  int code = 0;
  std::string other;
  const std::vector<nlohmann::json> together =
      RunSimulator(fmt::format("--attempts 2 --seed {}", SEED), code, other);
  ASSERT_EQ(code, 0) << other;
  ASSERT_EQ(together.size(), 3u) << other;
  EXPECT_TRUE(together[2].value("summary", false));
  // The second attempt, which ran after another in the first process, alone in a process of its own, keeping
  // its records in a store of ours.
  testing_support::TempDirectory data;
  const std::vector<nlohmann::json> alone = RunSimulator(
      fmt::format("--attempts 1 --seed {} --data-dir {}", FlightSimulator::AttemptSeed(SEED, 2), data.Path().string()),
      code, other);
  ASSERT_EQ(code, 0) << other;
  ASSERT_EQ(alone.size(), 2u) << other;
  // A landing is the store's best distance; a crash records nothing.
  const engine::KeyValueStore records(data.Path() / engine::KeyValueStore::DEFAULT_FILE_NAME);
  if (alone[0]["outcome"] == "landed") {
    EXPECT_EQ(records.GetFloat(game::Constants::KEY_BEST_DISTANCE), alone[0]["distance"].get<float>());
  } else {
    EXPECT_FALSE(records.HasKey(game::Constants::KEY_BEST_DISTANCE));
  }
  EXPECT_EQ(alone[0]["attempt"], 1);
  for (const char* key :
       {"trajectoryHash", "outcome", "distance", "flightTime", "maxHeight", "painIndex", "gameSeconds"})
    EXPECT_EQ(alone[0][key], together[1][key]) << key;
  EXPECT_NE(together[0]["trajectoryHash"], together[1]["trajectoryHash"]);
}

}  // namespace
}  // namespace simulator_test
