/*
 * Records flight attempts, flies them again from their replays and expects the second flight to
 * follow the first exactly. Attempts come from FlightSimulator or from an AttemptRun that a
 * scripted pilot steers frame by frame; they pass through the replay's text form or a replay file
 * before they are flown again. The fixture fills one asset registry that both flights of a test
 * use, and replaces the process-wide player store before each test. The last test drives the built
 * executable through a shell and judges it by exit status and printed text.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "apps/simulator/lib/FlightSimulator.h"
#include "engine/anim/AnimationTypes.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/RandomStream.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/WorkerTasks.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/reflect/AssetRegistry.h"
#include "engine/render/RenderTypes.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/PlayerStore.h"
#include "game/bicycle/Bicycle.h"
#include "game/bicycle/BicycleControls.h"
#include "game/core/ContentTypes.h"
#include "game/replay/AttemptReplayKeeper.h"
#include "game/replay/AttemptRun.h"
#include "game/replay/BestReplays.h"
#include "game/replay/Replay.h"
#include "game/replay/ReplayFile.h"
#include "game/replay/ReplayFlight.h"
#include "tests/support/TempDirectory.h"

namespace simulator_test {
namespace {

using pedalwing::AttemptOutcome;
using pedalwing::AttemptResult;
using pedalwing::FlightSimulator;

// The environment variable wins. Otherwise the root is found from this source's own path: four
// parents up from tests/apps/simulator/SimulatorReplayTest.cpp pass simulator, apps and tests, so
// moving this source to another depth breaks the fallback.
std::filesystem::path SourceDirectory() {
  if (const char* source = std::getenv("PEDALWING_SOURCE_DIR")) return source;
  return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().parent_path();
}

// A player's thumb: pedals all the way and, once in the air, drags the pedal icon onto the propeller (which
// engages it with the kick, as the drag does).
class DragPilot : public engine::Behaviour {
 public:
  engine::Ref<game::Bicycle> bike;
  std::string TypeName() const override { return "DragPilot"; }
  int ExecutionOrder() const override { return -40; }
  void FixedUpdate() override {
    game::Bicycle* own = bike.Get();
    game::BicycleControls* controls = own ? own->Controls() : nullptr;
    if (!controls || !controls->Enabled()) return;
    controls->SetGoForwardPressed(true);
    // Pressed again on each airborne step until PropellerLockedIn reads true, then left alone. The
    // recording must hold a single engagement, which the kick count below checks.
    if (own->IsInAir() && !own->PropellerLockedIn) controls->TogglePropulsionPressed();
  }
};

class SimulatorReplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::PlayerStore::Use(std::make_shared<engine::KeyValueStore>());
    engine::RegisterRenderTypes();
    engine::RegisterAnimationTypes();
    game::RegisterContentTypes();
    // The types have to be registered before this load can read content that uses them. A failed
    // assertion in SetUp skips the test body, while TearDown still runs.
    ASSERT_TRUE(registry.LoadDirectory(SourceDirectory() / "content").ok);
  }
  void TearDown() override {
    engine::PlayerStore::Close();
    engine::PhysicsLayers::Reset();
    engine::MainThreadQueue::Discard();
  }

  // Flies the replay again (through its text, as a file would bring it) and expects the recorded attempt.
  void ExpectFliesAsRecorded(const game::Replay& recorded) {
    game::Replay read;
    std::string error;
    ASSERT_TRUE(game::Replay::FromText(recorded.ToText(), read, error)) << error;
    // Default settings, not the recording's: the seed, pilot and parts that shaped the attempt
    // have to come from the replay itself, or the T4 case below would fly other parts.
    FlightSimulator simulator(registry, FlightSimulator::Settings());
    const AttemptResult again = simulator.FlyReplay(read);
    ASSERT_EQ(simulator.Error(), "");
    EXPECT_EQ(again.trajectoryHash, recorded.result.trajectoryHash);
    EXPECT_EQ(again.outcome, recorded.result.outcome);
    EXPECT_EQ(again.distance, recorded.result.distance);
    EXPECT_EQ(again.painIndex, recorded.result.painIndex);
    EXPECT_EQ(again.gameSeconds, recorded.result.gameSeconds);
  }

  // The drag pilot's attempt: seed 6, cut off after the given game seconds.
  static game::AttemptRun::Setup DragSetup(float attemptSeconds) {
    game::AttemptRun::Setup setup;
    setup.seed = 6;
    // Derived from the seed just set, so the seed must be assigned first; a caller that changes it
    // later has to derive this state again.
    setup.randomState = engine::RandomStream(setup.seed).GetState();
    setup.attemptSeconds = attemptSeconds;
    return setup;
  }

  engine::LogCapture log;
  engine::AssetRegistry registry;
};

// A landing of the benchmark, a crash of the hands-off pilot on the fourth tier's parts, and an attempt cut off
// by its time limit come back bit for bit.
TEST_F(SimulatorReplayTest, RecordedAttemptsFlyAgainToTheSameHash) {
  const auto settings = [](int32_t seed, pedalwing::Pilot pilot, bool bestParts, float seconds) {
    FlightSimulator::Settings wanted;
    wanted.seed = seed;
    wanted.pilot = pilot;
    if (bestParts) {
      wanted.propeller = "PropellerT4";
      wanted.chain = "ChainT4";
      wanted.wings = "WingsT4";
    }
    wanted.attemptSeconds = seconds;
    return wanted;
  };
  const struct {
    FlightSimulator::Settings settings;
    AttemptOutcome outcome;
  } cases[] = {
      {settings(1, pedalwing::Pilot::Benchmark, false, FlightSimulator::DEFAULT_ATTEMPT_SECONDS),
       AttemptOutcome::Landed},
      {settings(1, pedalwing::Pilot::HandsOff, true, FlightSimulator::DEFAULT_ATTEMPT_SECONDS),
       AttemptOutcome::Crashed},
      {settings(2, pedalwing::Pilot::HandsOff, false, 6.0f), AttemptOutcome::TimedOut},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(fmt::format("seed {} {}", c.settings.seed, FlightSimulator::PilotName(c.settings.pilot)));
    FlightSimulator simulator(registry, c.settings);
    game::Replay replay;
    const AttemptResult flown = simulator.FlyAttempt(1, &replay);
    ASSERT_EQ(simulator.Error(), "");
    // Checked before the replay, since a case that ends another way no longer covers its kind of
    // ending. A failed assertion here leaves the whole test, so later cases are not run.
    ASSERT_EQ(flown.outcome, c.outcome);
    EXPECT_EQ(replay.result.trajectoryHash, flown.trajectoryHash);
    ExpectFliesAsRecorded(replay);
  }
}

TEST_F(SimulatorReplayTest, APropellerEngagedByTheDragFliesAgainWithItsKick) {
  game::Replay recorded;
  {
    engine::Engine engine(engine::WorkerTasks::Inline());
    game::AttemptRun run;
    game::AttemptRun::Setup setup = DragSetup(12.0f);
    setup.record = true;
    ASSERT_EQ(run.Build(engine, registry, setup), "");
    // Added after Build, which supplies the bicycle that the pilot needs, and before Start, so
    // that it acts from the first step.
    auto& thumb = engine.Scenes().ActiveScene().CreateObject("Thumb").AddComponent<DragPilot>();
    thumb.bike = run.Bike();
    run.Start(1.0f / 30.0f);
    while (!run.Over()) run.RunFrame(1.0f / 30.0f);
    recorded = run.Recording();
  }
  // Zero kicks would mean the replay below proves nothing about them, and two would mean that the
  // pilot pressed again after the engagement. Each matching step adds 1, as the comparison's bool
  // converts to 0 or 1.
  size_t kicks = 0;
  for (const game::Replay::Frame& frame : recorded.frames)
    for (const game::ReplayControls& step : frame.steps)
      kicks += step.engage == game::ReplayControls::Engage::WithTurbulence;
  EXPECT_EQ(kicks, 1u) << "the drag engaged the propeller once";
  ExpectFliesAsRecorded(recorded);
}

// Ends a finished attempt the way the screen's fade does: by resetting the bicycle late in a physics step,
// after every other behaviour's step. Once.
class LateReset : public engine::Behaviour {
 public:
  engine::Ref<game::Bicycle> bike;
  int resets = 0;
  std::string TypeName() const override { return "LateReset"; }
  int ExecutionOrder() const override { return 1000; }
  void FixedUpdate() override {
    game::Bicycle* own = bike.Get();
    // The count limits this to one reset: without it the end of the second attempt would be reset
    // as well. The test's loop also waits on it.
    if (!own || !own->AttemptEnded() || resets > 0) return;
    own->ResetBicycle();
    ++resets;
  }
};

// The player's second attempt, begun by a reset inside a physics step, is kept with every step it ran: its
// replay's frames fit the steps it flies again.
TEST_F(SimulatorReplayTest, AnAttemptBegunInsideAPhysicsStepIsKeptWithEveryStep) {
  testing_support::TempDirectory folder;
  engine::PlayerStore::Use(std::make_shared<engine::KeyValueStore>(folder.Path() / "store.db"));
  game::AttemptReplayKeeper::SetContentIdentity("test-content");
  std::string kept;
  {
    engine::Engine engine(engine::WorkerTasks::Inline());
    game::AttemptRun run;
    const game::AttemptRun::Setup setup = DragSetup(60.0f);
    ASSERT_EQ(run.Build(engine, registry, setup), "");
    engine::SceneObject& helpers = engine.Scenes().ActiveScene().CreateObject("Helpers");
    auto& keeper = helpers.AddComponent<game::AttemptReplayKeeper>();
    helpers.AddComponent<DragPilot>().bike = run.Bike();
    auto& fade = helpers.AddComponent<LateReset>();
    fade.bike = run.Bike();
    run.Start(1.0f / 30.0f);
    // The first attempt ends, and the late reset starts the second, which is kept on its own.
    for (int frame = 0; frame < 3000 && fade.resets == 0; ++frame) run.RunFrame(1.0f / 30.0f);
    // 3000 frames of 1/30 s make 100 s, more than the 60 s limit of one attempt, so a loop that
    // runs out means the reset did not come.
    ASSERT_EQ(fade.resets, 1);
    const std::filesystem::path files[] = {folder.Path() / game::BestReplays::BEST_LANDED,
                                           folder.Path() / game::BestReplays::BEST_CRASH};
    // Whatever the first attempt left is removed, so a file that appears from here on belongs to
    // the second. Removing a file that does not exist is no error.
    for (const std::filesystem::path& file : files) std::filesystem::remove(file);
    const auto keptOne = [&] { return std::filesystem::exists(files[0]) || std::filesystem::exists(files[1]); };
    for (int frame = 0; frame < 3000 && !keptOne(); ++frame) run.RunFrame(1.0f / 30.0f);
    // Copied out before the block ends, because the keeper belongs to a scene of the engine
    // destroyed there.
    kept = keeper.LastKeptFile();
  }
  game::AttemptReplayKeeper::SetContentIdentity("");
  ASSERT_FALSE(kept.empty());
  game::Replay replay;
  std::string error;
  ASSERT_TRUE(game::ReplayFile::Read(kept, replay, error)) << error;
  // A start step above zero shows that physics steps had already run when this attempt began, so
  // it is not the first one.
  EXPECT_GT(replay.startStep, 0u);
  engine::PlayerStore::Use(std::make_shared<engine::KeyValueStore>());
  engine::Engine engine(engine::WorkerTasks::Inline());
  game::ReplayFlight flight;
  ASSERT_EQ(flight.Begin(engine, registry, replay), "");
  size_t frames = 0;
  while (flight.RecordedFramesLeft()) {
    ASSERT_TRUE(flight.RunRecordedFrame(error)) << "frame " << frames << ": " << error;
    ++frames;
  }
  EXPECT_EQ(frames, replay.frames.size());
}

// The executable: a replay from other content is refused, and so is a truncated one; neither prints a line
// nor changes the file.
TEST(SimulatorReplayProcessTest, AReplayOfOtherContentOrCutShortIsRefused) {
  testing_support::TempDirectory folder;
  const std::string sim = PEDALWING_SIM_EXECUTABLE;
  const auto run = [&](const std::string& arguments, std::string& output) {
    // The shell's 2>&1 sends error text down the same pipe, so the refusal messages can be
    // searched. A process that did not exit by itself, such as one ended by a signal, gives -1 and
    // so matches neither 0 nor 1.
    const std::string command = sim + " " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    output.clear();
    char buffer[4096];
    while (const size_t read = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, read);
    const int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  std::string output;
  ASSERT_EQ(run(fmt::format("--attempts 1 --seed 8 --record {}", folder.Path().string()), output), 0) << output;
  const std::filesystem::path recorded = folder.Path() / "attempt-1.replay";
  ASSERT_EQ(run("--replay " + recorded.string(), output), 0) << output;
  EXPECT_EQ(output.rfind("attempt   1", 0), 0u) << output;

  // Other content: the same files with one data asset changed by a space.
  const std::filesystem::path content = folder.Path() / "content";
  std::filesystem::copy(SourceDirectory() / "content", content, std::filesystem::copy_options::recursive);
  // Trailing white space leaves the JSON's values as they were, so a refusal shows that the file's
  // bytes count. The temporary stream closes at the end of the statement, before the executable
  // runs.
  std::ofstream(content / "data/bicycle/GameplayConfiguration.json", std::ios::app) << " ";
  EXPECT_EQ(run("--replay " + recorded.string() + " --content " + content.string(), output), 1);
  EXPECT_NE(output.find("was recorded on other content"), std::string::npos) << output;
  // The trailing blank matters: the path attempt-1.replay may appear in the message, and it has a
  // hyphen there.
  EXPECT_EQ(output.find("attempt "), std::string::npos) << output;

  std::ifstream in(recorded, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::filesystem::path cut = folder.Path() / "cut.replay";
  std::ofstream(cut, std::ios::binary) << text.substr(0, text.size() * 2 / 3);
  EXPECT_EQ(run("--replay " + cut.string(), output), 1);
  EXPECT_NE(output.find("cannot be played: it is cut short"), std::string::npos) << output;
  EXPECT_EQ(output.find("attempt "), std::string::npos) << output;
  EXPECT_EQ(std::filesystem::file_size(cut), text.size() * 2 / 3);
}

}  // namespace
}  // namespace simulator_test
