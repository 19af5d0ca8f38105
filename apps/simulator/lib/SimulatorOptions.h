#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "apps/simulator/lib/FlightSimulator.h"

namespace pedalwing {

// What the simulator was asked to do on its command line.
struct SimulatorOptions {
  static constexpr int DEFAULT_ATTEMPTS = 10;
  static constexpr int32_t DEFAULT_SEED = 1;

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
  std::string error;             // set when the arguments could not be understood

  static SimulatorOptions Parse(const std::vector<std::string>& arguments);
  static std::string Usage();
};

}  // namespace pedalwing
