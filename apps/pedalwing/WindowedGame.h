#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace engine {
class AssetRegistry;
class Engine;
}  // namespace engine

namespace pedalwing {

// How the windowed game was asked to run.
struct WindowedGameOptions {
  std::filesystem::path contentDirectory;
  // Set: draw that many frames offscreen at the target rate's fixed step, write the last as PNG, exit.
  std::optional<std::filesystem::path> screenshot;
  // Set: the window's (and so the screenshot's) size in pixels instead of the default.
  std::optional<std::pair<int, int>> size;
  int frames = -1;  // screenshot frames, or a frame limit for the window; −1: the default / until quit
  std::optional<int32_t> seed;
  bool autopilot = false;
  // Set: the interface's language for this run (a locale code); otherwise the player's stored choice.
  std::string locale;
  // Set: the state of the flight screen or the shed the run plays to (see ScreenshotStage), one fixed step of game
  // time a frame.
  std::string stage;
  // Set: the scene the start-up scene goes on to ("MainMenu" or "Gameplay"); see GameFlowOptions.
  std::string scene;
  // Set: the player's store in this folder, even for a screenshot.
  std::filesystem::path dataDirectory;
  // Set (with a screenshot): the run's sound is recorded into this WAV file.
  std::optional<std::filesystem::path> recordAudio;
};

// The game in a window: the platform and the renderer plugged into an engine of its own, a loading bar while
// content loads, then the frame loop (paced to the target frame rate, paused while the window is in the
// background) until the window closes. With a screenshot file it runs hidden, with no display server needed,
// instead. In the browser the page drives the loop from its animation frames (engine::MainLoop) after Run has
// returned, so the run owns everything it uses.
class WindowedGame {
 public:
  static constexpr int TARGET_FRAME_RATE = 30;
  static constexpr int DEFAULT_SCREENSHOT_FRAMES = 60;

  // loadContent fills the registry with the game's content (behind the loading bar): false when it did not all
  // load. Returns the process exit code (0 fine, 1 could not start or save); in the browser, 0 once the frame
  // loop is handed to the page.
  static int Run(const WindowedGameOptions& options, const std::function<bool(engine::AssetRegistry&)>& loadContent);
};

}  // namespace pedalwing
