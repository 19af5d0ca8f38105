/*
 * Checks how the simulator answers its command line, all inside the test process. Refusals and
 * help go through SimulatorApp::Run with string streams in place of stdout and stderr, so the text
 * and the exit code can be compared directly. Component ids are checked one level lower, by
 * handing settings to FlightSimulator and reading what CheckSettings returns, after the asset
 * types are registered and the content directory is loaded.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "apps/simulator/lib/FlightSimulator.h"
#include "apps/simulator/lib/SimulatorApp.h"
#include "engine/anim/AnimationTypes.h"
#include "engine/core/Log.h"
#include "engine/reflect/AssetRegistry.h"
#include "engine/render/RenderTypes.h"
#include "game/core/ContentTypes.h"
#include "tests/support/SourceTree.h"

namespace simulator_test {
namespace {

using pedalwing::SimulatorApp;

using testing_support::ContentDirectory;

struct BadArguments {
  std::vector<std::string> arguments;
  // Without the "pedalwing-sim: " prefix and the line break, which the test adds.
  std::string message;  // the whole line on stderr
};

// Every refusal is one line on stderr, nothing on stdout, exit code 2, before anything is flown.
TEST(SimulatorArgumentsTest, BadArgumentsGiveOneLineAndExitCodeTwo) {
  // The values probe the edges of each rule. An option's value is a separate argument, so
  // --attempts=3 is an unknown option as a whole. A number must be used up to its end, which
  // refuses 3x, and must fit its range: 4294967296 is 2^32 and would wrap to 0 if it were cut to
  // 32 bits. An empty value counts as a missing one. The --replay conflicts are refused whether
  // the other option comes before or after it.
  const std::vector<BadArguments> cases = {
      {{"--fly"}, "unknown option \"--fly\" (see --help)"},
      {{"--attempts=3"}, "unknown option \"--attempts=3\" (see --help)"},
      {{"--attempts", "0"}, "--attempts takes a whole number above 0, not \"0\" (see --help)"},
      {{"--attempts", "-4"}, "--attempts takes a whole number above 0, not \"-4\" (see --help)"},
      {{"--attempts", "3x"}, "--attempts takes a whole number above 0, not \"3x\" (see --help)"},
      {{"--attempts", "99999999999"}, "--attempts takes a whole number above 0, not \"99999999999\" (see --help)"},
      {{"--json", "--attempts"}, "--attempts needs a value (see --help)"},
      {{"--seed", "4294967296"},
       "--seed takes a whole number from -2147483648 to 2147483647, not \"4294967296\" (see --help)"},
      {{"--wings", ""}, "--wings needs a value (see --help)"},
      {{"--pilot", "autopilot"}, "--pilot takes benchmark or hands-off, not \"autopilot\" (see --help)"},
      {{"--pilot"}, "--pilot needs a value (see --help)"},
      {{"--propeller", "PropellerT9"},
       "unknown propeller \"PropellerT9\" (valid: PropellerT1, PropellerT2, PropellerT3, PropellerT4)"},
      {{"--jobs", "0"}, "--jobs takes a whole number from 1 to 256, not \"0\" (see --help)"},
      {{"--jobs", "257"}, "--jobs takes a whole number from 1 to 256, not \"257\" (see --help)"},
      {{"--record"}, "--record needs a value (see --help)"},
      {{"--replay", "a.replay", "--seed", "4"},
       "--replay flies the attempt the replay holds; it takes no --seed (see --help)"},
      {{"--jobs", "2", "--replay", "a.replay"},
       "--replay flies the attempt the replay holds; it takes no --jobs (see --help)"},
  };
  engine::LogCapture log;
  for (const BadArguments& bad : cases) {
    SCOPED_TRACE(bad.message);
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(SimulatorApp::Run(bad.arguments, out, err), SimulatorApp::EXIT_BAD_ARGUMENTS);
    EXPECT_EQ(err.str(), "pedalwing-sim: " + bad.message + "\n");
    EXPECT_EQ(out.str(), "");
  }
}

// Each kind names its own valid ids; checked on one load of the content rather than one per case.
TEST(SimulatorArgumentsTest, UnknownComponentsNameTheValidIdsOfTheirKind) {
  engine::LogCapture log;
  engine::RegisterRenderTypes();
  engine::RegisterAnimationTypes();
  game::RegisterContentTypes();
  engine::AssetRegistry registry;
  ASSERT_TRUE(registry.LoadDirectory(ContentDirectory()).ok);
  struct Case {
    std::string propeller, chain, wings;
    // What CheckSettings returns; empty when the settings can be flown.
    std::string problem;
  };
  // WingsT1 is a valid id, but of wings, so the chain wheel lookup must refuse it. The id wingst2
  // differs from WingsT2 in case alone, so matching is case-sensitive. An empty id names no part
  // and is no problem.
  const std::vector<Case> cases = {
      {"", "WingsT1", "", "unknown chain wheel \"WingsT1\" (valid: ChainT1, ChainT2, ChainT3, ChainT4)"},
      {"", "", "wingst2", "unknown wings \"wingst2\" (valid: WingsT1, WingsT2, WingsT3, WingsT4)"},
      {"PropellerT4", "ChainT3", "WingsT2", ""},
      {"", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.problem);
    pedalwing::FlightSimulator::Settings settings;
    settings.propeller = c.propeller;
    settings.chain = c.chain;
    settings.wings = c.wings;
    EXPECT_EQ(pedalwing::FlightSimulator(registry, settings).CheckSettings(), c.problem);
  }
}

// Help is a success: it goes to stdout with exit code 0. The texts are matched literally,
// including one line break, so rewrapping that sentence of the help fails here.
TEST(SimulatorArgumentsTest, HelpDocumentsEveryOption) {
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(SimulatorApp::Run({"--help"}, out, err), 0);
  EXPECT_EQ(err.str(), "");
  for (const char* option :
       {"--attempts N", "--seed S", "--propeller ID", "--chain ID", "--wings ID", "--json", "--pilot NAME", "hands-off",
        "--data-dir DIR", "--content DIR", "--help", "maxHeight", "trajectoryHash", "\"summary\": true", "--jobs N",
        "--record DIR", "--replay FILE", "starts from the\nstore as it was when the run began"})
    EXPECT_NE(out.str().find(option), std::string::npos) << option;
}

}  // namespace
}  // namespace simulator_test
