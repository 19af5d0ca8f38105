#pragma once
#include <string>

namespace engine {
class AssetRegistry;
class Engine;
class Scene;
}  // namespace engine

namespace game {
class Bicycle;
}

namespace pedalwing {

// How a run of the game goes through its scenes.
struct GameFlowOptions {
  // The scene the start-up scene goes straight on to ("MainMenu" or "Gameplay"); empty: the intro (the consent
  // dialog on the first run, the comic), then the shed.
  std::string firstScene;
  // The autopilot rides every attempt in the flight scene.
  bool autopilot = false;
};

// The game's scenes as the app plays them: every scene of the content registered (the flight through the
// builder that connects its objects), the systems they need plugged in, the start-up scene loaded at once;
// from there the game manager moves between the shed and the flight.
class GameFlow {
 public:
  static constexpr int MAX_FRAMES_TO_OPEN_FLIGHT = 10;

  // False (with the reason logged) when the content has no start-up scene. The store must be open.
  static bool Start(engine::Engine& engine, const engine::AssetRegistry& registry, const GameFlowOptions& options);

  // The flight as `--scene Gameplay` opens it: the start-up scene, then frames at the game's step until the
  // flight's bicycle stands on the slope. Null (logged) when the flight does not load.
  static game::Bicycle* OpenFlight(engine::Engine& engine, const engine::AssetRegistry& registry, bool autopilot);

  // The first scene of a run: the one asked for; else the flight for the autopilot, or the scene of a
  // screenshot stage (stageScene, may be empty); else empty: the intro, then the shed. A stage of the start-up
  // scene itself plays the intro.
  static std::string FirstScene(const std::string& asked, bool autopilot, const std::string& stageScene);
};

}  // namespace pedalwing
