#pragma once
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "apps/simulator/lib/FlightSimulator.h"

namespace pedalwing {

// What the simulator was asked to do on its command line.
struct SimulatorOptions {
  static constexpr int DEFAULT_ATTEMPTS = 10;
  static constexpr int32_t DEFAULT_SEED = 1;
  static constexpr int MAX_JOBS = 256;

  bool showHelp = false;
  int attempts = DEFAULT_ATTEMPTS;
  int32_t seed = DEFAULT_SEED;
  // Component ids to fit; empty keeps what the store holds.
  std::string propeller;
  std::string chain;
  std::string wings;
  Pilot pilot = Pilot::Benchmark;
  bool json = false;
  std::string dataDirectory;     // empty: a fresh temporary folder, removed at the end
  std::string contentDirectory;  // empty: the default content folder
  int jobs = 1;                  // worker processes; 1 flies in this process
  std::string recordDirectory;   // set: every attempt's replay goes there
  std::string replayFile;        // set: fly this replay instead of attempts
  std::string error;             // set when the arguments could not be understood

  static SimulatorOptions Parse(const std::vector<std::string>& arguments);
  static std::string Usage();
};

}  // namespace pedalwing
