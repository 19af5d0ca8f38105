/*
 * Drives a whole simulator run from the command-line arguments to the exit code. Run parses the
 * options, registers the types, loads and checks the content, then either hands over to RunReplay
 * or opens a store and flies a batch, printing each attempt as it is reported and a summary at the
 * end. Results go to out and problems to err. Scope objects close the store and remove the
 * temporary folder on each return, so their order of declaration matters.
 */
#include "apps/simulator/lib/SimulatorApp.h"

#include <fmt/format.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <system_error>

#include "apps/simulator/lib/AttemptBatch.h"
#include "apps/simulator/lib/SimulatorOptions.h"
#include "engine/anim/AnimationTypes.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/platform/PlatformTypes.h"
#include "engine/reflect/AssetRegistry.h"
#include "engine/render/RenderTypes.h"
#include "engine/services/AnalyticsService.h"
#include "engine/store/PlayerStore.h"
#include "game/core/ContentTypes.h"
#include "game/replay/ContentIdentity.h"
#include "game/replay/Replay.h"
#include "game/replay/ReplayFile.h"

namespace pedalwing {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A content folder next to the executable (a packaged build) wins; otherwise the source tree's.
fs::path DefaultContentDirectory() {
  std::error_code error;
  // This link names the running executable on Linux. Where it cannot be read, the error code is
  // set and the source tree's folder is used.
  const fs::path executable = fs::read_symlink("/proc/self/exe", error);
  if (!error) {
    fs::path beside = executable.parent_path() / "content";
    if (fs::is_directory(beside, error)) return beside;
  }
  return PEDALWING_SOURCE_CONTENT_DIR;
}

// A new, empty folder of our own under the system's temporary folder.
fs::path CreateTemporaryDirectory() {
  std::random_device entropy;
  const fs::path base = fs::temp_directory_path();
  // create_directory returns false for a name that already exists, so another run's folder is
  // never taken over; a new random name is tried instead, up to 100 times.
  for (int tries = 0; tries < 100; ++tries) {
    // The number is padded to eight hex digits: 31 gives pedalwing-sim-0000001f.
    fs::path candidate = base / fmt::format("pedalwing-sim-{:08x}", entropy());
    std::error_code error;
    if (fs::create_directory(candidate, error)) return candidate;
  }
  // An empty path means failure, and both callers check for it before they open a store.
  return {};
}

// The run's store and analytics sink: records and unlocks land in the data folder and nowhere else.
class RunStore {
 public:
  explicit RunStore(fs::path directory) : directory(std::move(directory)) {
    // The parameter has been moved from by now, so the member of the same name has to be spelled
    // out with this.
    engine::PlayerStore::Open(this->directory);
    engine::AnalyticsService::SetShared(std::make_shared<engine::AnalyticsService>(this->directory));
  }
  // Takes down the shared sink before the store, the reverse of the constructor, and drops what is
  // still queued for the main thread.
  ~RunStore() {
    engine::AnalyticsService::SetShared(nullptr);
    engine::PlayerStore::Close();
    engine::MainThreadQueue::Discard();
  }
  // The store and the sink are process-wide, so a copy's destructor would close them while the
  // original still counts on them.
  RunStore(const RunStore&) = delete;
  RunStore& operator=(const RunStore&) = delete;

 private:
  fs::path directory;
};

// Removes the folder it was given when the run ends.
struct TemporaryFolder {
  fs::path path;
  ~TemporaryFolder() {
    std::error_code ignored;
    // The path stays empty when the user named a data folder, and nothing is removed then. The
    // error code overload keeps a failed removal from throwing out of the destructor.
    if (!path.empty()) fs::remove_all(path, ignored);
  }
};

void RegisterContentTypes() {
  engine::RegisterRenderTypes();
  engine::RegisterPlatformTypes();
  engine::RegisterAnimationTypes();
  game::RegisterContentTypes();
}

}  // namespace

const char* SimulatorApp::OutcomeName(AttemptOutcome outcome) {
  switch (outcome) {
    case AttemptOutcome::Landed: return "landed";
    case AttemptOutcome::Crashed: return "crashed";
    case AttemptOutcome::TimedOut: return "timed out";
  }
  // Reached only for a value outside the enum.
  return "timed out";
}

// Padded to 16 digits, so hashes line up and compare as text: 255 gives 00000000000000ff.
std::string SimulatorApp::HashText(uint64_t hash) { return fmt::format("{:016x}", hash); }

std::string SimulatorApp::FormatAttempt(const AttemptResult& result, bool json) {
  if (json) {
    // The ordered variant keeps the keys as inserted; the plain json type would sort them by name.
    nlohmann::ordered_json line;
    line["attempt"] = result.attempt;
    line["outcome"] = OutcomeName(result.outcome);
    line["completed"] = result.completed;
    line["distance"] = result.distance;
    line["flightTime"] = result.flightTime;
    line["maxHeight"] = result.maxHeight;
    line["painIndex"] = result.painIndex;
    line["gameSeconds"] = result.gameSeconds;
    // As text: a JSON number cannot hold every 64-bit value exactly.
    line["trajectoryHash"] = HashText(result.trajectoryHash);
    return line.dump();
  }
  // Fixed widths keep the columns aligned from line to line as long as the values fit them.
  // Numbers are rounded here, so this form does not show small differences between two flights.
  return fmt::format(
      "attempt {:>3}  {:<9}  distance {:8.2f} m  flight {:6.2f} s  height {:6.2f} m  pain {:9.2f}  "
      "game {:6.2f} s  hash {}{}",
      result.attempt, OutcomeName(result.outcome), result.distance, result.flightTime, result.maxHeight,
      result.painIndex, result.gameSeconds, HashText(result.trajectoryHash), result.completed ? "  completed" : "");
}

std::string SimulatorApp::FormatSummary(const RunSummary& summary, bool json) {
  if (json) {
    // The extra summary key lets a reader of the output tell this line from the attempts' lines.
    nlohmann::ordered_json line;
    line["summary"] = true;
    line["attempts"] = summary.attempts;
    line["landed"] = summary.landed;
    line["crashed"] = summary.crashed;
    line["timedOut"] = summary.timedOut;
    line["completed"] = summary.completed;
    line["meanDistance"] = summary.meanDistance;
    line["bestDistance"] = summary.bestDistance;
    line["meanMaxHeight"] = summary.meanMaxHeight;
    line["pilot"] = FlightSimulator::PilotName(summary.pilot);
    line["gameSeconds"] = summary.gameSeconds;
    line["wallSeconds"] = summary.wallSeconds;
    line["gameSecondsPerWallSecond"] = summary.GameSecondsPerWallSecond();
    return line.dump();
  }
  return fmt::format(
      "summary: {} attempts, {} landed, {} crashed, {} timed out; distance mean {:.2f} m, best {:.2f} m; "
      "greatest height mean {:.2f} m; {} completed; pilot {}; {:.1f} game s in {:.2f} wall s = {:.0f} game s per wall "
      "s",
      summary.attempts, summary.landed, summary.crashed, summary.timedOut, summary.meanDistance, summary.bestDistance,
      summary.meanMaxHeight, summary.completed, FlightSimulator::PilotName(summary.pilot), summary.gameSeconds,
      summary.wallSeconds, summary.GameSecondsPerWallSecond());
}

// The checks go from cheap to costly, and no store is opened or folder created until arguments and
// content have passed.
int SimulatorApp::Run(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
  const SimulatorOptions options = SimulatorOptions::Parse(arguments);
  if (!options.error.empty()) {
    err << "pedalwing-sim: " << options.error << " (see --help)\n";
    return EXIT_BAD_ARGUMENTS;
  }
  if (options.showHelp) {
    out << SimulatorOptions::Usage();
    return 0;
  }
  // The engine's own messages stay off the results; warnings and errors still reach stderr.
  engine::Log::SetMinimumConsoleLevel(engine::LogLevel::Warning);
  // Has to come before the registry loads the content, which is made of these types.
  RegisterContentTypes();
  const fs::path content =
      options.contentDirectory.empty() ? DefaultContentDirectory() : fs::path(options.contentDirectory);
  // The simulator keeps a reference to the registry, so the registry is declared first and
  // outlives it.
  engine::AssetRegistry registry;
  const engine::LoadResult loaded = registry.LoadDirectory(content);
  if (!loaded.ok) {
    for (const std::string& message : loaded.errors) err << message << "\n";
    err << "pedalwing-sim: the content in " << content.string() << " has errors; not starting\n";
    return EXIT_BAD_CONTENT;
  }
  std::string problem;
  const std::string identity = game::ContentIdentity::Of(content, problem);
  // An empty identity signals failure, with the reason in problem. It is needed on both paths: to
  // stamp recordings and to compare a replay against.
  if (identity.empty()) {
    err << "pedalwing-sim: " << problem << "\n";
    return EXIT_BAD_CONTENT;
  }

  FlightSimulator::Settings settings;
  settings.seed = options.seed;
  settings.propeller = options.propeller;
  settings.chain = options.chain;
  settings.wings = options.wings;
  settings.pilot = options.pilot;
  FlightSimulator simulator(registry, settings);
  if (const std::string missing = simulator.CheckContent(); !missing.empty()) {
    err << "pedalwing-sim: " << missing << "\n";
    return EXIT_BAD_CONTENT;
  }
  // Branches off before CheckSettings because a replay does not use the component options, so a
  // wrong id there does not stop it.
  if (!options.replayFile.empty()) return RunReplay(simulator, options, identity, out, err);
  if (const std::string refused = simulator.CheckSettings(); !refused.empty()) {
    err << "pedalwing-sim: " << refused << "\n";
    return EXIT_BAD_ARGUMENTS;
  }

  // Declared before store, so it is destroyed after it: the store is closed before its folder is
  // deleted.
  TemporaryFolder temporary;
  fs::path data = options.dataDirectory;
  if (data.empty()) {
    temporary.path = CreateTemporaryDirectory();
    if (temporary.path.empty()) {
      err << "pedalwing-sim: no temporary folder for the store could be created\n";
      return EXIT_BAD_CONTENT;
    }
    data = temporary.path;
  }
  AttemptBatch::Plan plan;
  plan.attempts = options.attempts;
  plan.jobs = options.jobs;
  plan.contentIdentity = identity;
  if (!options.recordDirectory.empty()) {
    plan.recordDirectory = options.recordDirectory;
    std::error_code code;
    // A folder that already exists is no error. Making it up front reports an unusable path before
    // any attempt has been flown.
    fs::create_directories(plan.recordDirectory, code);
    if (code) {
      err << "pedalwing-sim: cannot make the folder \"" << plan.recordDirectory.string()
          << "\" for the replays: " << code.message() << "\n";
      return EXIT_BAD_CONTENT;
    }
  }
  // Opened before Fly, which takes the store open at that moment as every attempt's starting
  // point.
  RunStore store(data);

  RunSummary summary;
  summary.pilot = options.pilot;
  double distanceSum = 0.0;
  double heightSum = 0.0;
  bool closed = false;
  // AttemptBatch calls this in the calling process even when workers fly, one attempt at a time,
  // so the totals need no locking.
  const auto report = [&](const AttemptResult& result) {
    // The flush forces the write out now, so that a closed output shows in the stream's state at
    // the check below.
    out << FormatAttempt(result, options.json) << "\n" << std::flush;
    // Nobody reads any more (a closed pipe): stop, so that the temporary store is still removed.
    if (!out) {
      closed = true;
      return false;
    }
    ++summary.attempts;
    // A true comparison adds 1 and a false one 0, so one of the three outcome counters goes up per
    // attempt.
    summary.landed += result.outcome == AttemptOutcome::Landed;
    summary.crashed += result.outcome == AttemptOutcome::Crashed;
    summary.timedOut += result.outcome == AttemptOutcome::TimedOut;
    summary.completed += result.completed;
    distanceSum += result.distance;
    heightSum += result.maxHeight;
    // The first attempt sets the best distance whatever its value; comparing with the initial 0
    // alone would hide a run whose distances are all negative.
    if (result.attempt == 1 || result.distance > summary.bestDistance) summary.bestDistance = result.distance;
    summary.gameSeconds += result.gameSeconds;
    return true;
  };
  const auto begin = Clock::now();
  const bool flown = AttemptBatch::Fly(simulator, plan, report, problem);
  // Covers starting the workers and waiting for them, but not loading the content. With several
  // jobs, game seconds add up across workers, so their ratio to wall time shows the gain: 600 game
  // seconds in 20 s give 30.
  summary.wallSeconds = std::chrono::duration<double>(Clock::now() - begin).count();
  if (!flown) {
    err << "pedalwing-sim: " << problem << "\n";
    return EXIT_BAD_CONTENT;
  }
  // Fly also returns true when the callback stopped it, so the closed output has to be told apart
  // here. No summary is written to it.
  if (closed) return EXIT_FAILURE;
  // Only a run that reported all its planned attempts gets here. Distances of 10 and 20 m average
  // to 15 m.
  summary.meanDistance = distanceSum / summary.attempts;
  summary.meanMaxHeight = heightSum / summary.attempts;
  out << FormatSummary(summary, options.json) << "\n";
  return 0;
}

// Plays one recorded attempt and checks that it ends as recorded. The file is read and its content
// identity compared before any folder or store is made.
int SimulatorApp::RunReplay(FlightSimulator& simulator, const SimulatorOptions& options, const std::string& identity,
                            std::ostream& out, std::ostream& err) {
  game::Replay replay;
  std::string problem;
  if (!game::ReplayFile::Read(options.replayFile, replay, problem)) {
    err << "pedalwing-sim: " << problem << "\n";
    return EXIT_BAD_CONTENT;
  }
  if (replay.contentIdentity != identity) {
    err << "pedalwing-sim: \"" << options.replayFile << "\" was recorded on other content (" << replay.contentIdentity
        << "; this content is " << identity << "), so it would not fly as it was recorded: not playing it\n";
    return EXIT_BAD_CONTENT;
  }
  // The replay brings its store; the temporary one only keeps the analytics sink off the player's folder.
  TemporaryFolder temporary;
  temporary.path = CreateTemporaryDirectory();
  if (temporary.path.empty()) {
    err << "pedalwing-sim: no temporary folder for the store could be created\n";
    return EXIT_BAD_CONTENT;
  }
  // As in Run, declared after the temporary folder so that it closes before the folder goes.
  RunStore store(temporary.path);
  const AttemptResult result = simulator.FlyReplay(replay);
  if (!simulator.Error().empty()) {
    err << "pedalwing-sim: " << simulator.Error() << "\n";
    return EXIT_BAD_CONTENT;
  }
  // Printed before the comparison, so the result is shown even when it differs from the recording.
  out << FormatAttempt(result, options.json) << "\n" << std::flush;
  // Compares all printed fields at once, in the JSON form whatever the output format. The table
  // form rounds to two decimals, so 12.341 and 12.344 m would both read 12.34 and pass as equal.
  // The seed is not part of the text and is not compared.
  if (FormatAttempt(result, true) != FormatAttempt(replay.result, true)) {
    err << "pedalwing-sim: the replay flew otherwise than it was recorded (hash " << HashText(result.trajectoryHash)
        << ", recorded " << HashText(replay.result.trajectoryHash) << ")\n";
    return EXIT_REPLAY_DIFFERS;
  }
  return 0;
}

}  // namespace pedalwing
