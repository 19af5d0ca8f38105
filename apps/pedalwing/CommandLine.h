#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pedalwing {

// What the game was asked to do on its command line.
struct CommandLine {
  bool showHelp = false;
  bool headless = false;
  int frames = -1;                          // -1: run until quit
  bool checkContent = false;                // load and validate every content file, print the errors, exit 0 or 1
  std::string contentDirectory;             // empty: the default content folder
  std::string screenshot;                   // set: draw offscreen, save the last frame as this PNG, exit
  std::optional<std::pair<int, int>> size;  // set: the window's (and the screenshot's) width and height
  std::optional<int> seed;                  // set: every random draw (and the scenery) follows it
  bool autopilot = false;                   // the autopilot rides instead of the player
  std::string locale;                       // set: the interface's language for this run, by locale code
  std::string stage;                        // set: the state (flight screen or shed) a screenshot run plays to
  std::string scene;                        // set: the scene the start-up scene goes on to instead of the shed
  std::string dataDirectory;                // set: the store in this folder, for any run (wins over PEDALWING_DATA_DIR)
  std::optional<int> quality;  // set: the graphics quality level (0 low, 1 medium, 2 high) put in the store
  std::string recordAudio;     // set (with --headless or --screenshot): the run's mix as a 16-bit stereo WAV
  std::string replay;          // set: play this replay in the window instead of the game
  std::string error;           // set when the arguments could not be understood

  static CommandLine Parse(const std::vector<std::string>& arguments);
  static std::string Usage();
};

}  // namespace pedalwing
