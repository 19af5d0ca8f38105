#pragma once
#include <string>

#include "game/replay/ReplayFlight.h"

namespace engine {
class AssetRegistry;
class Engine;
}  // namespace engine

namespace game {

struct Replay;

// A replay in the game's window: its flight flown again exactly as the simulator flies it, with the flight
// scene's sun, sound and flight screen around it, and nothing taking the player's input (the screen's
// controls and buttons and the keyboard are switched off: the replay flies). After the recorded frames the
// flight goes on, so the landing or the crash plays out with its screens.
class ReplayPlayback {
 public:
  // The flight scene's objects the playback shows besides the flight.
  static constexpr const char* SUN = "Sunlight";
  static constexpr const char* AUDIO = "GameplayAudio";
  static constexpr const char* CANVAS = "GameplayCanvas";

  // Empty when the playback is ready; otherwise why not.
  std::string Begin(engine::Engine& engine, const engine::AssetRegistry& registry, const Replay& replay);
  // One frame of the playback.
  void Frame();
  // The recorded frames have run; whether the flight then matched its recording.
  bool RecordingPlayed() const { return !flight.RecordedFramesLeft(); }
  bool MatchedRecording() const { return matched; }

 private:
  ReplayFlight flight;
  AttemptResult recorded;
  bool matched = true;
  bool reported = false;
};

}  // namespace game
