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
#include "tests/support/SourceTree.h"
#include "tests/support/TempDirectory.h"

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

// The promise of --help: attempt k of a run flies as `--attempts 1 --seed S+k-1` does, also after earlier
// attempts of the run set records (each attempt starts from the store as the run found it, which the run
// leaves as it was).
TEST_F(SimulatorDeterminismTest, ThirtyAttemptsOfARunFlyAsEachAloneOnItsSeed) {
  constexpr int ATTEMPTS = 30;
  FlightSimulator run = Simulator(SEED, FlightSimulator::DEFAULT_ATTEMPT_SECONDS);
  int landed = 0;
  for (int attempt = 1; attempt <= ATTEMPTS; ++attempt) {
    SCOPED_TRACE(attempt);
    const AttemptResult inRun = run.FlyAttempt(attempt);
    ASSERT_EQ(run.Error(), "");
    landed += inRun.outcome == pedalwing::AttemptOutcome::Landed;
    FlightSimulator alone =
        Simulator(FlightSimulator::AttemptSeed(SEED, attempt), FlightSimulator::DEFAULT_ATTEMPT_SECONDS);
    const AttemptResult single = alone.FlyAttempt(1);
    EXPECT_EQ(single.trajectoryHash, inRun.trajectoryHash);
    EXPECT_EQ(single.outcome, inRun.outcome);
    EXPECT_EQ(single.distance, inRun.distance);
  }
  // Landings set records, so later attempts of the run flew after records.
  EXPECT_GT(landed, 1);
  const engine::KeyValueStore records(store.Path() / engine::KeyValueStore::DEFAULT_FILE_NAME);
  EXPECT_FALSE(records.HasKey(game::Constants::KEY_BEST_DISTANCE)) << "the run's store is left as it was";
}

// Processes of their own: nothing of this one's content or store is needed.
TEST(SimulatorProcessTest, AttemptsInOneProcessMatchOneProcessPerAttempt) {
  constexpr int32_t SEED = 3;
  int code = 0;
  std::string other;
  const std::vector<nlohmann::json> together = RunSimulator(fmt::format("--attempts 2 --seed {}", SEED), code, other);
  ASSERT_EQ(code, 0) << other;
  ASSERT_EQ(together.size(), 3u) << other;
  EXPECT_TRUE(together[2].value("summary", false));
  const std::vector<nlohmann::json> alone =
      RunSimulator(fmt::format("--attempts 1 --seed {}", FlightSimulator::AttemptSeed(SEED, 2)), code, other);
  ASSERT_EQ(code, 0) << other;
  ASSERT_EQ(alone.size(), 2u) << other;
  EXPECT_EQ(alone[0]["attempt"], 1);
  for (const char* key :
       {"trajectoryHash", "outcome", "distance", "flightTime", "maxHeight", "painIndex", "gameSeconds"})
    EXPECT_EQ(alone[0][key], together[1][key]) << key;
  EXPECT_NE(together[0]["trajectoryHash"], together[1]["trajectoryHash"]);
}

// --data-dir names the store the attempts start from: they fly with its stored components, and it is read
// only.
TEST(SimulatorProcessTest, AttemptsFlyAgainstTheStoreInTheDataFolderAndLeaveItAsItWas) {
  testing_support::TempDirectory data;
  {
    engine::KeyValueStore seeded(data.Path() / engine::KeyValueStore::DEFAULT_FILE_NAME);
    seeded.SetString(game::Constants::KEY_WINGS, "WingsT4");
    // Fitted only once unlocked.
    seeded.SetInt(game::Constants::KEY_UNLOCKED_WINGS_INDEX, 3);
    seeded.SetFloat(game::Constants::KEY_BEST_DISTANCE, 1000.0f);
    ASSERT_TRUE(seeded.Flush());
  }
  int code = 0;
  std::string other;
  const std::vector<nlohmann::json> stored =
      RunSimulator("--attempts 1 --seed 5 --data-dir " + data.Path().string(), code, other);
  ASSERT_EQ(code, 0) << other;
  const std::vector<nlohmann::json> fresh = RunSimulator("--attempts 1 --seed 5", code, other);
  ASSERT_EQ(code, 0) << other;
  ASSERT_FALSE(stored.empty());
  ASSERT_FALSE(fresh.empty());
  EXPECT_NE(stored[0]["trajectoryHash"], fresh[0]["trajectoryHash"]) << "the stored wings were fitted";
  const engine::KeyValueStore after(data.Path() / engine::KeyValueStore::DEFAULT_FILE_NAME);
  EXPECT_EQ(after.Keys(), (std::vector<std::string>{game::Constants::KEY_BEST_DISTANCE, game::Constants::KEY_WINGS,
                                                    game::Constants::KEY_UNLOCKED_WINGS_INDEX}));
  EXPECT_EQ(after.GetFloat(game::Constants::KEY_BEST_DISTANCE), 1000.0f);
}

// Worker processes give the very lines one process gives, in attempt order.
TEST(SimulatorProcessTest, FourJobsPrintTheLinesOfOneJobLineForLine) {
  int code = 0;
  std::string other;
  const std::vector<nlohmann::json> one = RunSimulator("--attempts 9 --seed 11", code, other);
  ASSERT_EQ(code, 0) << other;
  const std::vector<nlohmann::json> four = RunSimulator("--attempts 9 --seed 11 --jobs 4", code, other);
  ASSERT_EQ(code, 0) << other;
  ASSERT_EQ(one.size(), 10u);
  ASSERT_EQ(four.size(), 10u);
  for (size_t line = 0; line < 9; ++line) EXPECT_EQ(four[line].dump(), one[line].dump()) << "line " << line + 1;
  for (const char* key : {"attempts", "landed", "crashed", "meanDistance", "bestDistance", "gameSeconds"})
    EXPECT_EQ(four[9][key], one[9][key]) << key;
}

}  // namespace
}  // namespace simulator_test
