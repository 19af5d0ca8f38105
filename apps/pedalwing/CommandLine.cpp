/*
 * Turns the words after the program's name into a CommandLine value and holds the help text that
 * describes them. Parse walks the arguments once, from left to right, and passes numbers, sizes
 * and names to small helpers that answer nullopt for text they cannot accept. The first bad
 * argument puts a message in error and ends the walk, with the fields filled so far left as they
 * are, so a caller has to look at error before relying on the rest. Rules about combinations wait
 * until the walk is over, because the options may come in any order.
 */
#include "apps/pedalwing/CommandLine.h"

#include <cctype>
#include <charconv>
#include <filesystem>
#include <utility>

namespace pedalwing {
namespace {
// from_chars stops at the first character that is not part of the number, so comparing end with
// the end of the text is what rejects "60x" (it would otherwise read as 60). It skips no leading
// spaces and takes no plus sign, so " 60" and "+60" fail too. Empty text and numbers too large for
// an int come back as a failure, and the last test drops 0 and negatives.
std::optional<int> ParsePositive(const std::string& text) {
  int value = 0;
  const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (failure != std::errc() || end != text.data() + text.size() || value <= 0) return std::nullopt;
  return value;
}
// Differs from ParsePositive in its range only: "-5" and "0" are accepted, while "5.0" is refused
// because parsing stops at the point, before the end of the text.
std::optional<int> ParseInteger(const std::string& text) {
  int value = 0;
  const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || failure != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}
// "WIDTHxHEIGHT", each within what a window or a screenshot can sensibly be.
std::optional<std::pair<int, int>> ParseSize(const std::string& text) {
  constexpr int SMALLEST = 64;
  constexpr int LARGEST = 8192;
  // The split is at the first lower-case x. "1080x1920" is cut at position 4 into "1080" and
  // "1920"; "1x2x3" leaves "2x3" as the height, which ParsePositive refuses. For "1080x" the
  // second substr starts exactly at the end of the text, which is allowed and gives an empty
  // string, refused as well.
  const size_t cross = text.find('x');
  if (cross == std::string::npos) return std::nullopt;
  const std::optional<int> width = ParsePositive(text.substr(0, cross));
  const std::optional<int> height = ParsePositive(text.substr(cross + 1));
  // Both limits are inclusive: 64x8192 passes, 63x8192 does not. The two null tests must come
  // first, since the later ones dereference the values.
  if (!width || !height || *width < SMALLEST || *height < SMALLEST || *width > LARGEST || *height > LARGEST)
    return std::nullopt;
  return std::pair{*width, *height};
}
// The graphics quality levels by name, as the store numbers them.
std::optional<int> ParseQuality(const std::string& text) {
  // The position in this array is the level that is returned, so reordering it would change the
  // number stored for a name. The loop's bound of 3 has to follow the array's length. The match is
  // exact: "High" is refused.
  const char* names[] = {"low", "medium", "high"};
  for (int level = 0; level < 3; ++level)
    if (text == names[level]) return level;
  return std::nullopt;
}
bool HasPngExtension(const std::string& path) {
  // Only the last extension of the file name counts: "out/shot.PNG" gives ".PNG", which passes
  // once it is in lower case. A file named just ".png" has no extension by the library's rules and
  // is refused.
  std::string extension = std::filesystem::path(path).extension().string();
  // The cast to unsigned char is needed because tolower is undefined for negative values, which a
  // plain char can hold for bytes outside ASCII.
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension == ".png";
}
}  // namespace

CommandLine CommandLine::Parse(const std::vector<std::string>& arguments) {
  CommandLine parsed;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // Fetches the word after the current option and moves i onto it, so that the loop's own ++i
    // then steps past it. For {"--frames", "60", "--headless"} the call moves i from 0 to 1 and
    // the next round starts at 2. Call it once per option, since a second call would swallow the
    // next word. Whatever follows is taken as the value, even if it begins with dashes.
    auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= arguments.size()) return std::nullopt;
      return arguments[++i];
    };
    if (argument == "--help" || argument == "-h") {
      // Parsing goes on after this, so a bad argument later in the list still sets error alongside
      // showHelp.
      parsed.showHelp = true;
    } else if (argument == "--headless") {
      parsed.headless = true;
    } else if (argument == "--frames") {
      const std::optional<std::string> text = value();
      // A missing value and an unusable one both end as nullopt here, so a single message covers
      // the two cases.
      const std::optional<int> frames = text ? ParsePositive(*text) : std::nullopt;
      if (!frames) {
        parsed.error = "--frames takes a whole number of frames greater than 0";
        return parsed;
      }
      parsed.frames = *frames;
    } else if (argument == "--check-content") {
      parsed.checkContent = true;
    } else if (argument == "--content") {
      const std::optional<std::string> text = value();
      if (!text || text->empty()) {
        parsed.error = "--content takes the path of a content folder";
        return parsed;
      }
      parsed.contentDirectory = *text;
    } else if (argument == "--screenshot") {
      const std::optional<std::string> text = value();
      if (!text || text->empty()) {
        parsed.error = "--screenshot takes the path of the PNG file to write";
        return parsed;
      }
      // Checked after the empty test, so that a missing path gets its own message rather than one
      // about the extension.
      if (!HasPngExtension(*text)) {
        parsed.error = "--screenshot writes PNG only: '" + *text + "' does not end in .png";
        return parsed;
      }
      parsed.screenshot = *text;
    } else if (argument == "--size") {
      const std::optional<std::string> text = value();
      const std::optional<std::pair<int, int>> size = text ? ParseSize(*text) : std::nullopt;
      if (!size) {
        parsed.error = "--size takes the window's width and height in pixels, such as 1080x1920 (64 to 8192 each)";
        return parsed;
      }
      parsed.size = size;
    } else if (argument == "--seed") {
      const std::optional<std::string> text = value();
      // Zero and negative seeds are valid, which is why the field is an optional: no int is left
      // over to mean "not given", as -1 does for frames.
      const std::optional<int> seed = text ? ParseInteger(*text) : std::nullopt;
      if (!seed) {
        parsed.error = "--seed takes a whole number";
        return parsed;
      }
      parsed.seed = *seed;
    } else if (argument == "--autopilot") {
      parsed.autopilot = true;
    } else if (argument == "--locale") {
      const std::optional<std::string> text = value();
      if (!text || text->empty()) {
        parsed.error = "--locale takes a language code, such as cs";
        return parsed;
      }
      parsed.locale = *text;
    } else if (argument == "--stage") {
      const std::optional<std::string> text = value();
      // Only a missing or empty name is caught here. ScreenshotStage::Parse decides whether the
      // name is a known one and answers nullopt if not, so a new stage has to be added there and
      // to this message.
      if (!text || text->empty()) {
        parsed.error =
            "--stage takes flight, reward, landed, crashed, ending, shed, bench, door, settings, customization, "
            "consent or comic";
        return parsed;
      }
      parsed.stage = *text;
    } else if (argument == "--scene") {
      const std::optional<std::string> text = value();
      if (!text || (*text != "MainMenu" && *text != "Gameplay")) {
        parsed.error = "--scene takes MainMenu or Gameplay";
        return parsed;
      }
      parsed.scene = *text;
    } else if (argument == "--data-dir") {
      const std::optional<std::string> text = value();
      if (!text || text->empty()) {
        parsed.error = "--data-dir takes the path of the folder that holds the player's store";
        return parsed;
      }
      parsed.dataDirectory = *text;
    } else if (argument == "--quality") {
      const std::optional<std::string> text = value();
      const std::optional<int> level = text ? ParseQuality(*text) : std::nullopt;
      if (!level) {
        parsed.error = "--quality takes low, medium or high";
        return parsed;
      }
      parsed.quality = level;
    } else if (argument == "--record-audio") {
      const std::optional<std::string> text = value();
      if (!text || text->empty()) {
        parsed.error = "--record-audio takes the path of the WAV file to write";
        return parsed;
      }
      parsed.recordAudio = *text;
    } else if (argument == "--replay") {
      const std::optional<std::string> text = value();
      if (!text || text->empty()) {
        parsed.error = "--replay takes the path of a replay file";
        return parsed;
      }
      parsed.replay = *text;
    } else {
      parsed.error = "unknown option '" + argument + "' (see --help)";
      return parsed;
    }
  }
  // A replay brings its own attempt: nothing else may choose one.
  if (!parsed.replay.empty() &&
      (parsed.headless || parsed.autopilot || parsed.seed || !parsed.scene.empty() || !parsed.stage.empty()))
    parsed.error =
        "--replay plays the attempt the replay holds, in the window; it takes no --headless, "
        "--autopilot, --seed, --scene or --stage";
  // Runs after the replay test and writes to the same field, so when both rules are broken this
  // message is the one that remains. For example, --replay with --seed and --record-audio, but
  // neither --headless nor --screenshot, reports the recording rule.
  if (!parsed.recordAudio.empty() && !parsed.headless && parsed.screenshot.empty())
    parsed.error = "--record-audio needs --headless or --screenshot";
  return parsed;
}

// The adjacent literals join into one string, so each line needs its own \n. The defaults quoted
// here are not filled in by Parse: without the options, frames stays -1 and size stays empty.
std::string CommandLine::Usage() {
  return "usage: pedalwing [options]\n"
         "  --headless     run the frame loop without a window or sound device\n"
         "  --frames N     stop after N frames (with --screenshot: frames drawn first, default 60)\n"
         "  --check-content  load and check every content file, print the problems, exit 0 (all valid) or 1\n"
         "  --content DIR  load content from DIR instead of the default folder\n"
         "  --screenshot FILE.png  draw offscreen (no display needed), save the last frame as PNG, exit\n"
         "  --size WxH     the window's (or the screenshot's) size in pixels, such as 1080x1920; default 1280x720\n"
         "  --seed S       seed every random draw, for a run that can be repeated\n"
         "  --autopilot    the autopilot rides\n"
         "  --locale CODE  show the interface in that language (en, cs, de, es, fr) for this run\n"
         "  --stage NAME   play to a state and hold it there, one fixed step of game time a frame so the run\n"
         "                 repeats: of the flight screen (flight, reward, landed, crashed; ending: the best parts\n"
         "                 fly to the end of the game and its ending), of the shed (shed: the standing point;\n"
         "                 bench: the build bench's screen open; door: the flight loading after the door; settings:\n"
         "                 the settings screen open; customization: the wardrobe's screen open before the rider)\n"
         "                 or of a first start (consent: the privacy dialog; comic: the intro comic)\n"
         "  --scene NAME   after the start-up scene, go straight to NAME without the intro (MainMenu, the shed,\n"
         "                 or Gameplay, the flight)\n"
         "  --data-dir DIR keep the player's store in DIR (any run; wins over PEDALWING_DATA_DIR). Without it,\n"
         "                 --screenshot and --headless runs keep to a store in memory\n"
         "  --quality LEVEL  the graphics quality (low, medium or high), put in the store where the game keeps\n"
         "                 the player's choice: it holds for later runs on the same store (--data-dir)\n"
         "  --record-audio FILE.wav  with --headless or --screenshot: record the game's sound, mixed at the fixed\n"
         "                 frame step, as a 16-bit stereo WAV\n"
         "  --replay FILE  play a replay (a player's best-landed.replay or best-crash.replay beside the store, or\n"
         "                 one pedalwing-sim --record wrote) in the window, the controls switched off\n"
         "  -h, --help     show this help\n";
}

}  // namespace pedalwing
