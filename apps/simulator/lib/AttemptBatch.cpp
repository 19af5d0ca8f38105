/*
 * Runs a batch of attempts through one simulator and hands each result to the caller's callback in
 * attempt order. Fly fixes the starting store first, then either flies the attempts in a loop or
 * splits them over worker processes. Both ways go through FlyOne, which flies one attempt and
 * writes its replay when a record directory is set. Workers send results back as text lines, so
 * the callback runs only in the calling process.
 */
#include "apps/simulator/lib/AttemptBatch.h"

#include <fmt/format.h>

#include <algorithm>

#include "apps/simulator/lib/AttemptWire.h"
#include "engine/platform/WorkerProcesses.h"
#include "game/replay/Replay.h"
#include "game/replay/ReplayFile.h"

namespace pedalwing {

std::filesystem::path AttemptBatch::ReplayPath(const std::filesystem::path& directory, int attempt) {
  return directory / fmt::format("attempt-{}{}", attempt, game::ReplayFile::EXTENSION);
}

bool AttemptBatch::FlyOne(FlightSimulator& simulator, const Plan& plan, int attempt, AttemptResult& result,
                          std::string& error) {
  // An empty directory turns recording off: the simulator then gets a null pointer and no file is
  // written.
  const bool record = !plan.recordDirectory.empty();
  game::Replay replay;
  result = simulator.FlyAttempt(attempt, record ? &replay : nullptr);
  if (!simulator.Error().empty()) {
    error = simulator.Error();
    return false;
  }
  if (!record) return true;
  // The simulator leaves naming the content to its caller, and RunReplay later refuses a replay
  // whose identity differs from the loaded content's.
  replay.contentIdentity = plan.contentIdentity;
  return game::ReplayFile::Write(ReplayPath(plan.recordDirectory, attempt), replay, error);
}

bool AttemptBatch::Fly(FlightSimulator& simulator, const Plan& plan,
                       const std::function<bool(const AttemptResult&)>& report, std::string& error) {
  // Whatever a worker inherits is the state every attempt starts from.
  simulator.CaptureStore();
  if (plan.jobs > 1 && plan.attempts > 1) return FlyInWorkers(simulator, plan, report, error);
  for (int attempt = 1; attempt <= plan.attempts; ++attempt) {
    AttemptResult result;
    if (!FlyOne(simulator, plan, attempt, result, error)) return false;
    // A callback that wants to stop is no failure, so this returns true with error unset.
    if (!report(result)) return true;
  }
  return true;
}

bool AttemptBatch::FlyInWorkers(FlightSimulator& simulator, const Plan& plan,
                                const std::function<bool(const AttemptResult&)>& report, std::string& error) {
  if (!engine::WorkerProcesses::Supported()) {
    error = "--jobs needs worker processes, which this platform does not have";
    return false;
  }
  // No more workers than attempts: 8 jobs for 3 attempts start 3 workers, each with one attempt to
  // fly.
  const int jobs = std::min(plan.jobs, plan.attempts);
  engine::WorkerProcesses workers;
  const bool started = workers.Start(
      jobs,
      [&](int worker, const engine::WorkerProcesses::Send& send) {
        // With 3 jobs and 7 attempts, worker 0 flies 1, 4 and 7, worker 1 flies 2 and 5, and
        // worker 2 flies 3 and 6. The reading loop below relies on this same split.
        for (int attempt = worker + 1; attempt <= plan.attempts; attempt += jobs) {
          AttemptResult result;
          std::string problem;
          if (!FlyOne(simulator, plan, attempt, result, problem)) {
            send(AttemptWire::EncodeError(problem));
            return 1;
          }
          if (!send(AttemptWire::Encode(result))) return 1;
        }
        return 0;
      },
      error);
  if (!started) return false;
  // Attempt k comes from worker (k - 1) % jobs, which flies its attempts in order: reading the workers in
  // turn gives the attempts in order, the others' lines waiting in their pipes meanwhile.
  for (int attempt = 1; attempt <= plan.attempts; ++attempt) {
    const int worker = (attempt - 1) % jobs;
    std::string line;
    if (!workers.ReadLine(worker, line)) {
      error = fmt::format("worker {} ended before attempt {}", worker + 1, attempt);
      return false;
    }
    AttemptResult result;
    std::string workerError;
    if (!AttemptWire::Decode(line, result, workerError)) {
      error = fmt::format("worker {} sent a line that is no result: \"{}\"", worker + 1, line);
      return false;
    }
    if (!workerError.empty()) {
      error = workerError;
      return false;
    }
    // Catches a split that no longer matches the reading order, which would otherwise credit
    // results to the wrong attempts.
    if (result.attempt != attempt) {
      error = fmt::format("worker {} sent attempt {} where attempt {} was due", worker + 1, result.attempt, attempt);
      return false;
    }
    if (!report(result)) return true;
  }
  return true;
}

}  // namespace pedalwing
