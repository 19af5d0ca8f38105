#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/apps/simulator/SimulatorProcess.h"

namespace simulator_test {
namespace {

// One attempt per process on the shipped content, the default parts and pilot, and a fresh store, so what an
// earlier attempt leaves in the store cannot reach these.
struct GoldenFlight {
  int32_t seed;
  const char* outcome;
  const char* trajectoryHash;
};

constexpr GoldenFlight GOLDEN_FLIGHTS[] = {
    {1, "landed", "4f953b9c395c8106"},
    {7, "landed", "ba77eede1e1afe3c"},
    {42, "landed", "b318ccf4325078a0"},
    {2026, "landed", "b88fb5e7e9faa999"},
};

TEST(SimulatorGoldenHashTest, SingleAttemptsFlyThePinnedTrajectories) {
  for (const GoldenFlight& golden : GOLDEN_FLIGHTS) {
    SCOPED_TRACE(fmt::format("pedalwing-sim --attempts 1 --seed {}", golden.seed));
    int code = 0;
    std::string other;
    const std::vector<nlohmann::json> lines =
        RunSimulator(fmt::format("--attempts 1 --seed {}", golden.seed), code, other);
    ASSERT_EQ(code, 0) << other;
    ASSERT_EQ(lines.size(), 2u) << other;
    EXPECT_EQ(lines[0].value("outcome", ""), golden.outcome);
    EXPECT_EQ(lines[0].value("trajectoryHash", ""), golden.trajectoryHash)
        << "The flight moved: physics, the flight model, the autopilot, the terrain or the shipped content now "
           "gives this seed another trajectory. If that is a bug, this is where it shows. If the change is meant "
           "to move the flight, re-pin every seed of GOLDEN_FLIGHTS from `pedalwing-sim --attempts 1 --seed S` "
           "of a release build, in the commit that moves it, and say so in its message.";
  }
}

}  // namespace
}  // namespace simulator_test
