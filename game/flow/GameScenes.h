#pragma once

namespace engine {
class AssetRegistry;
class Engine;
}  // namespace engine

namespace game {

// The game's scenes made known to the engine: every scene file of the content by its name and build index,
// the flight's through the builder that connects its objects, with the systems the scenes need plugged in.
class GameScenes {
 public:
  static constexpr const char* STARTUP_SCENE = "scenes/Startup";

  // False (with the reason logged) when the content has no start-up scene.
  static bool Register(engine::Engine& engine, const engine::AssetRegistry& registry);
};

}  // namespace game
