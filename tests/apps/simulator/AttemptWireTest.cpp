/*
 * Checks the one-line text form that carries an attempt's result, or an error message, from a
 * worker to its parent. A filled result is encoded, decoded and compared by its printed forms;
 * then damaged lines and an error line go through the same decoder.
 */
#include "apps/simulator/lib/AttemptWire.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "apps/simulator/lib/SimulatorApp.h"

namespace simulator_test {
namespace {

using pedalwing::AttemptResult;
using pedalwing::AttemptWire;

// A worker's line brings back every field bit for bit, so the parent prints the line the worker would have.
TEST(AttemptWireTest, AResultCrossesBitForBitAndABrokenLineIsRefused) {
  AttemptResult sent;
  sent.attempt = 17;
  sent.seed = -3;
  sent.outcome = pedalwing::AttemptOutcome::Landed;
  sent.completed = true;
  sent.distance = 3550.125f;
  // One float step above 14.4f: a wire form with few decimals would read back as 14.4f instead.
  sent.flightTime = std::nextafter(14.4f, 15.0f);
  sent.maxHeight = 36.39f;
  sent.painIndex = 0.1f;
  sent.gameSeconds = 19.24f;
  sent.trajectoryHash = 0xfedcba9876543210ull;
  const std::string line = AttemptWire::Encode(sent);
  AttemptResult read;
  std::string workerError;
  ASSERT_TRUE(AttemptWire::Decode(line, read, workerError)) << line;
  EXPECT_EQ(workerError, "");
  for (const bool json : {false, true})
    EXPECT_EQ(pedalwing::SimulatorApp::FormatAttempt(read, json), pedalwing::SimulatorApp::FormatAttempt(sent, json));

  // Half the line lacks fields and the added 7 is one too many, so a line must match in full.
  for (const std::string& broken :
       {line.substr(0, line.size() / 2), line + " 7", std::string("result 1 2 9 0"), std::string("nonsense")}) {
    SCOPED_TRACE(broken);
    AttemptResult untouched;
    EXPECT_FALSE(AttemptWire::Decode(broken, untouched, workerError));
    EXPECT_EQ(untouched.attempt, 0);
  }
  // An error line decodes successfully too; the failure it reports arrives in workerError.
  ASSERT_TRUE(AttemptWire::Decode(AttemptWire::EncodeError("no content"), read, workerError));
  EXPECT_EQ(workerError, "no content");
}

}  // namespace
}  // namespace simulator_test
