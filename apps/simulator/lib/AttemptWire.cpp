/*
 * Turns an attempt's result or a worker's error message into one tagged line and back. The first
 * word tells the two kinds apart, and Decode hands over a result only after the whole line has
 * passed its checks.
 */
#include "apps/simulator/lib/AttemptWire.h"

#include <fmt/format.h>

#include <sstream>

#include "game/replay/FloatBits.h"

namespace pedalwing {
namespace {

constexpr const char* RESULT = "result";
constexpr const char* ERROR = "error";

}  // namespace

std::string AttemptWire::Encode(const AttemptResult& result) {
  using game::FloatBits;
  // Order and number base must match Decode: the attempt, seed, outcome and completed flag in
  // decimal, then five floats' bits and the hash in hex. A distance of 1.0, for example, travels
  // as 3f800000.
  return fmt::format("{} {} {} {} {:d} {:x} {:x} {:x} {:x} {:x} {:x}", RESULT, result.attempt, result.seed,
                     static_cast<int>(result.outcome), result.completed ? 1 : 0, FloatBits(result.distance),
                     FloatBits(result.flightTime), FloatBits(result.maxHeight), FloatBits(result.painIndex),
                     FloatBits(result.gameSeconds), result.trajectoryHash);
}

std::string AttemptWire::EncodeError(const std::string& message) { return fmt::format("{} {}", ERROR, message); }

bool AttemptWire::Decode(const std::string& line, AttemptResult& result, std::string& workerError) {
  const std::string errorTag = std::string(ERROR) + " ";
  if (line.rfind(errorTag, 0) == 0) {
    // The rest of the line is taken whole, so a message keeps its spaces.
    workerError = line.substr(errorTag.size());
    return true;
  }
  std::istringstream in(line);
  std::string tag;
  int outcome = -1;
  int completed = -1;
  uint32_t distance = 0, flightTime = 0, maxHeight = 0, painIndex = 0, gameSeconds = 0;
  AttemptResult read;
  in >> tag >> read.attempt >> read.seed >> outcome >> completed >> std::hex >> distance >> flightTime >> maxHeight >>
      painIndex >> gameSeconds >> read.trajectoryHash;
  // Checked before the cast to the enum; TimedOut has to stay the highest outcome value for this
  // range to cover them all.
  const bool known = outcome >= 0 && outcome <= static_cast<int>(AttemptOutcome::TimedOut);
  if (!in || tag != RESULT || !known || (completed != 0 && completed != 1)) return false;
  in >> std::ws;
  // Anything but white space after the hash makes the line invalid.
  if (!in.eof()) return false;
  read.outcome = static_cast<AttemptOutcome>(outcome);
  read.completed = completed == 1;
  read.distance = game::FloatFromBits(distance);
  read.flightTime = game::FloatFromBits(flightTime);
  read.maxHeight = game::FloatFromBits(maxHeight);
  read.painIndex = game::FloatFromBits(painIndex);
  read.gameSeconds = game::FloatFromBits(gameSeconds);
  // The caller's result stays untouched when decoding fails.
  result = read;
  return true;
}

}  // namespace pedalwing
