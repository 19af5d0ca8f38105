#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "engine/audio/WavWriter.h"

namespace engine {
class AssetRegistry;
class AudioSystem;
class Engine;
}  // namespace engine

namespace pedalwing {

// The sound of one run of the game. A windowed run plays through the sound device (none there: a warning,
// then silence); a recording (--record-audio, with --headless or --screenshot) mixes through the loopback
// device at the run's fixed frame step into a 16-bit stereo WAV; other headless and screenshot runs have no
// output and skip the synthesis, since nothing would hear it.
class GameAudio {
 public:
  // Adds the audio system to the engine. windowed: a run in a visible window.
  GameAudio(engine::Engine& engine, bool windowed, std::optional<std::filesystem::path> recording);
  ~GameAudio();
  GameAudio(const GameAudio&) = delete;
  GameAudio& operator=(const GameAudio&) = delete;

  // Opens the recording's file; false, with the reason, when it cannot be written.
  bool Open(std::string& error);
  // Renders every sound recipe and music score on the worker tasks; progress (0 to 1) is called while the
  // main thread waits, for the loading bar.
  void Synthesise(const engine::AssetRegistry& content, const std::function<void(float)>& progress);
  // The sound holds while the window is in the background.
  void SetPaused(bool paused);
  // Finishes the recording and prints what it holds; false when the file could not be completed.
  bool Finish(std::string& error);

 private:
  engine::Engine* engine;
  engine::AudioSystem* system = nullptr;
  std::optional<std::filesystem::path> recording;
  bool audible;
  engine::WavWriter wav;
};

}  // namespace pedalwing
