/*
 * Turns the simulator's command-line arguments into a SimulatorOptions value and builds the help
 * text that describes them. Parse walks the arguments once, left to right, filling fields that
 * start at their defaults and stopping at the first mistake, which it leaves as a message in
 * error. Rules that involve several flags are checked after the walk, so the order of the flags
 * does not matter to them. Nothing is printed or thrown here: the caller reads error and showHelp
 * and decides what to do.
 */
#include "apps/simulator/lib/SimulatorOptions.h"

#include <fmt/format.h>

#include <charconv>
#include <limits>

namespace pedalwing {
namespace {

// The whole text as a number of type T, nothing left over.
template <class T>
bool ParseWhole(const std::string& text, T& value) {
  const char* end = text.data() + text.size();
  // from_chars skips no leading spaces and accepts no plus sign, so " 5" and "+5" fail. A number
  // too big for T gives an error status and leaves value as it was.
  const auto [stop, status] = std::from_chars(text.data(), end, value);
  // The stop == end test refuses trailing text: "12x" parses as 12 but stops at the x. In that
  // case value already holds 12, so callers must go by the result and not by value.
  return status == std::errc() && stop == end && !text.empty();
}

}  // namespace

// Fields set before a mistake keep their new values, so the result is meaningful only when error
// is empty. A flag given twice is accepted and the later value wins.
SimulatorOptions SimulatorOptions::Parse(const std::vector<std::string>& arguments) {
  SimulatorOptions options;
  // Records which value-taking flags appeared, because the fields can't tell: `--seed 1` leaves
  // seed equal to its default.
  std::set<std::string> given;
  for (size_t i = 0; i < arguments.size() && options.error.empty(); ++i) {
    const std::string& flag = arguments[i];
    if (flag == "--help" || flag == "-h") {
      // Parsing goes on after the help flag, so a later bad argument can still set error alongside
      // showHelp.
      options.showHelp = true;
      continue;
    }
    if (flag == "--json") {
      options.json = true;
      continue;
    }
    const bool takesValue = flag == "--attempts" || flag == "--seed" || flag == "--propeller" || flag == "--chain" ||
                            flag == "--wings" || flag == "--pilot" || flag == "--data-dir" || flag == "--content" ||
                            flag == "--jobs" || flag == "--record" || flag == "--replay";
    if (!takesValue) {
      options.error = fmt::format("unknown option \"{}\"", flag);
      break;
    }
    if (i + 1 >= arguments.size()) {
      options.error = fmt::format("{} needs a value", flag);
      break;
    }
    // Steps past the value so the loop doesn't read it as a flag: with "--seed 7 --json", i goes
    // from 0 to 1 here and the loop moves on to 2. The next argument is taken whatever it looks
    // like, even if it starts with dashes.
    const std::string& value = arguments[++i];
    given.insert(flag);
    if (flag == "--attempts") {
      // The sign needs its own test because "-3" and "0" both parse as whole numbers.
      if (!ParseWhole(value, options.attempts) || options.attempts <= 0)
        options.error = fmt::format("--attempts takes a whole number above 0, not \"{}\"", value);
    } else if (flag == "--seed") {
      // Zero and negative seeds are valid; only the range of int32_t limits them, so 2147483648 is
      // refused.
      if (!ParseWhole(value, options.seed))
        options.error = fmt::format("--seed takes a whole number from {} to {}, not \"{}\"",
                                    std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), value);
    } else if (value.empty()) {
      // Reached by the flags below only. An empty text for --attempts or --seed has already failed
      // as a number, with that flag's own message.
      options.error = fmt::format("{} needs a value", flag);
    } else if (flag == "--propeller") {
      options.propeller = value;
    } else if (flag == "--chain") {
      options.chain = value;
    } else if (flag == "--wings") {
      options.wings = value;
    } else if (flag == "--pilot") {
      if (!FlightSimulator::ParsePilot(value, options.pilot))
        options.error = fmt::format("--pilot takes {} or {}, not \"{}\"", FlightSimulator::PilotName(Pilot::Benchmark),
                                    FlightSimulator::PilotName(Pilot::HandsOff), value);
    } else if (flag == "--data-dir") {
      options.dataDirectory = value;
    } else if (flag == "--jobs") {
      // Both ends are allowed: 1 and 256 pass, 0 and 257 do not.
      if (!ParseWhole(value, options.jobs) || options.jobs < 1 || options.jobs > MAX_JOBS)
        options.error = fmt::format("--jobs takes a whole number from 1 to {}, not \"{}\"", MAX_JOBS, value);
    } else if (flag == "--record") {
      options.recordDirectory = value;
    } else if (flag == "--replay") {
      options.replayFile = value;
    } else {
      // Only --content is left here. A flag added to takesValue without a branch of its own would
      // end up overwriting contentDirectory.
      options.contentDirectory = value;
    }
  }
  // A replay is a whole attempt: it brings its seed, components, pilot and store along.
  if (options.error.empty() && !options.replayFile.empty()) {
    // --json and --content are absent from the list, so they may accompany a replay. The list's
    // order picks the flag that is named: with both --jobs and --seed given, the message mentions
    // --seed.
    for (const char* flag :
         {"--attempts", "--seed", "--propeller", "--chain", "--wings", "--pilot", "--data-dir", "--jobs", "--record"}) {
      if (!given.count(flag)) continue;
      options.error = fmt::format("--replay flies the attempt the replay holds; it takes no {}", flag);
      break;
    }
  }
  return options;
}

std::string SimulatorOptions::Usage() {
  // The three placeholders are filled in order of appearance: default attempts, default seed,
  // largest job count. A literal brace added to the text must be doubled, or fmt takes it for a
  // placeholder.
  return fmt::format(
      "Usage: pedalwing-sim [--attempts N] [--seed S] [--propeller ID] [--chain ID] [--wings ID] [--json]\n"
      "                     [--pilot benchmark|hands-off] [--data-dir DIR] [--content DIR] [--jobs N]\n"
      "                     [--record DIR]\n"
      "       pedalwing-sim --replay FILE [--json] [--content DIR]\n"
      "\n"
      "Flies attempts headless on the flight scene with the flight-benchmark autopilot and prints one line per\n"
      "attempt (attempt, outcome, distance, flight time, greatest height, pain index, game seconds, trajectory\n"
      "hash), then a summary (landed count, mean and best distance over all attempts, mean greatest height, game\n"
      "seconds per wall second).\n"
      "\n"
      "An attempt ends at its landing, after a crash once the rider is up again, or after 5 minutes of game time\n"
      "(timed out). Each attempt is flown in a fresh flight scene reset on its own seed, and each starts from the\n"
      "store as it was when the run began: what one attempt stores (a new best distance, an unlock) is not seen\n"
      "by the next, and the store itself is not changed. Attempt k uses seed S + k - 1, so `--attempts 1 --seed\n"
      "S+k-1` flies attempt k again with the same trajectory hash.\n"
      "\n"
      "  --attempts N     attempts to fly, N > 0 (default {})\n"
      "  --seed S         seed of the first attempt, a 32-bit whole number (default {})\n"
      "  --propeller ID   fit this propeller, e.g. PropellerT2 (default: the stored choice)\n"
      "  --chain ID       fit this chain wheel, e.g. ChainT2\n"
      "  --wings ID       fit these wings, e.g. WingsT2\n"
      "  --pilot NAME     benchmark: the flight benchmark flies the whole attempt (the default); hands-off: it\n"
      "                   rides the run-up and engages the propeller, then nobody touches a control\n"
      "  --json           one JSON object per line: attempt, outcome, completed, distance, flightTime, maxHeight\n"
      "                   (m above the ground), painIndex, gameSeconds, trajectoryHash (16 hex digits); the last\n"
      "                   has \"summary\": true, with the pilot, completed and meanMaxHeight beside the totals\n"
      "  --data-dir DIR   the store the attempts start from (its records, unlocks and stored components) is the\n"
      "                   one in DIR; it is read, not changed (default: a fresh, empty temporary store)\n"
      "  --content DIR    read the content from DIR (default: the content next to the executable, else the\n"
      "                   source tree's)\n"
      "  --jobs N         fly the attempts in N worker processes, 1 to {} (default 1: in this one); the lines\n"
      "                   come in attempt order and are the same as with one\n"
      "  --record DIR     write each attempt's replay to DIR/attempt-K.replay\n"
      "  --replay FILE    fly the attempt a replay holds again (its seed, components, store and controls) and\n"
      "                   print its line; it must have been recorded on the same content\n"
      "  --help           this text\n"
      "\n"
      "Exit status: 0 after the summary (or a replay that flew as recorded), 1 when the content cannot be loaded,\n"
      "the output closes or a replay cannot be read or was made with other content, 2 for bad arguments, 3 when\n"
      "a replay flew otherwise than it was recorded.\n",
      DEFAULT_ATTEMPTS, DEFAULT_SEED, MAX_JOBS);
}

}  // namespace pedalwing
