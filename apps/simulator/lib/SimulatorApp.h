#pragma once
#include <ostream>
#include <string>
#include <vector>

#include "apps/simulator/lib/FlightSimulator.h"

namespace pedalwing {

// Totals over a run's attempts.
struct RunSummary {
  int attempts = 0;
  int landed = 0;
  int crashed = 0;
  int timedOut = 0;
  // Landings that reached the completion distance.
  int completed = 0;
  double meanDistance = 0.0;  // over every attempt
  float bestDistance = 0.0f;
  double meanMaxHeight = 0.0;
  Pilot pilot = Pilot::Benchmark;
  double gameSeconds = 0.0;
  double wallSeconds = 0.0;
  double GameSecondsPerWallSecond() const { return wallSeconds > 0.0 ? gameSeconds / wallSeconds : 0.0; }
};

struct SimulatorOptions;

// The simulator's command: parses the arguments, loads the content, opens the store, flies the attempts (or a
// replay) and prints them. Exit codes: 0 done, 1 content or scene missing, a replay unreadable or made on
// other content (or the output closed), 2 bad arguments, 3 a replay that flew otherwise than recorded.
class SimulatorApp {
 public:
  static constexpr int EXIT_BAD_CONTENT = 1;
  static constexpr int EXIT_BAD_ARGUMENTS = 2;
  static constexpr int EXIT_REPLAY_DIFFERS = 3;

  static int Run(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

  static const char* OutcomeName(AttemptOutcome outcome);
  static std::string FormatAttempt(const AttemptResult& result, bool json);
  static std::string FormatSummary(const RunSummary& summary, bool json);
  static std::string HashText(uint64_t hash);

 private:
  static int RunReplay(FlightSimulator& simulator, const SimulatorOptions& options, const std::string& identity,
                       std::ostream& out, std::ostream& err);
};

}  // namespace pedalwing
