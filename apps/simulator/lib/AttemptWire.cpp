#include "apps/simulator/lib/AttemptWire.h"

#include <fmt/format.h>

#include <cstring>
#include <sstream>

namespace pedalwing {
namespace {

constexpr const char* RESULT = "result";
constexpr const char* ERROR = "error";

uint32_t Bits(float value) {
  uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

float FromBits(uint32_t bits) {
  float value = 0.0f;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

}  // namespace

std::string AttemptWire::Encode(const AttemptResult& result) {
  return fmt::format("{} {} {} {} {:x} {:x} {:x} {:x} {:x} {:x}", RESULT, result.attempt, result.seed,
                     static_cast<int>(result.outcome), Bits(result.distance), Bits(result.flightTime),
                     Bits(result.maxHeight), Bits(result.painIndex), Bits(result.gameSeconds), result.trajectoryHash);
}

std::string AttemptWire::EncodeError(const std::string& message) { return fmt::format("{} {}", ERROR, message); }

bool AttemptWire::Decode(const std::string& line, AttemptResult& result, std::string& workerError) {
  const std::string errorTag = std::string(ERROR) + " ";
  if (line.rfind(errorTag, 0) == 0) {
    workerError = line.substr(errorTag.size());
    return true;
  }
  std::istringstream in(line);
  std::string tag;
  int outcome = -1;
  uint32_t distance = 0, flightTime = 0, maxHeight = 0, painIndex = 0, gameSeconds = 0;
  AttemptResult read;
  in >> tag >> read.attempt >> read.seed >> outcome >> std::hex >> distance >> flightTime >> maxHeight >> painIndex >>
      gameSeconds >> read.trajectoryHash;
  if (!in || tag != RESULT || outcome < 0 || outcome > static_cast<int>(AttemptOutcome::TimedOut)) return false;
  in >> std::ws;
  if (!in.eof()) return false;
  read.outcome = static_cast<AttemptOutcome>(outcome);
  read.distance = FromBits(distance);
  read.flightTime = FromBits(flightTime);
  read.maxHeight = FromBits(maxHeight);
  read.painIndex = FromBits(painIndex);
  read.gameSeconds = FromBits(gameSeconds);
  result = read;
  return true;
}

}  // namespace pedalwing
