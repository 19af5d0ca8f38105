#pragma once
#include <filesystem>
#include <functional>
#include <string>

#include "apps/simulator/lib/FlightSimulator.h"

namespace pedalwing {

// A run's attempts, flown in this process or shared out over worker processes forked from it (each starts with
// the content and the store's snapshot already loaded, and attempts k, k + jobs, ...), reported in attempt
// order either way: every attempt flies the same wherever it runs.
class AttemptBatch {
 public:
  struct Plan {
    int attempts = 1;
    int jobs = 1;
    // Set: each attempt's replay is written there as attempt-K.replay.
    std::filesystem::path recordDirectory;
    std::string contentIdentity;
  };

  // report runs for each attempt in order; returning false stops the run (the output closed). False, with
  // error, when an attempt could not be flown or its replay not written, or a worker failed.
  static bool Fly(FlightSimulator& simulator, const Plan& plan, const std::function<bool(const AttemptResult&)>& report,
                  std::string& error);
  static std::filesystem::path ReplayPath(const std::filesystem::path& directory, int attempt);

 private:
  static bool FlyOne(FlightSimulator& simulator, const Plan& plan, int attempt, AttemptResult& result,
                     std::string& error);
  static bool FlyInWorkers(FlightSimulator& simulator, const Plan& plan,
                           const std::function<bool(const AttemptResult&)>& report, std::string& error);
};

}  // namespace pedalwing
