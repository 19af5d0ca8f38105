#pragma once
#include <string>

#include "apps/simulator/lib/FlightSimulator.h"

namespace pedalwing {

// An attempt's result as one line of text between a worker process and the simulator, floats by their bits so
// that the line printed from it is the one the worker would have printed; or a worker's error.
class AttemptWire {
 public:
  static std::string Encode(const AttemptResult& result);
  static std::string EncodeError(const std::string& message);
  // False for a line that is neither (a worker that broke off mid-line); an error line sets workerError.
  static bool Decode(const std::string& line, AttemptResult& result, std::string& workerError);
};

}  // namespace pedalwing
