#pragma once
#include <cstddef>
#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "game/replay/AttemptRun.h"
#include "game/replay/Replay.h"

namespace engine {
class AssetRegistry;
class Engine;
}  // namespace engine

namespace game {

class Bicycle;
class ReplayPilot;

// A replay flown again in a fresh engine: its attempt set up as it was recorded (its store made current, the
// clock and the random state it began with), a ReplayPilot in place of whoever flew it, and its frames run
// with their recorded lengths. After the last recorded frame the flight can go on with frames of the last
// length (a window that keeps showing the landing).
class ReplayFlight {
 public:
  // Empty when the flight was built; otherwise why not. addExtras runs after the flight is built, before its
  // first frame (a window adds the screens there).
  std::string Begin(engine::Engine& engine, const engine::AssetRegistry& registry, const Replay& replay,
                    const std::function<void(Bicycle&)>& addExtras = {});
  // Runs the next recorded frame; false with error when the frame did not run the steps it recorded (the
  // replay was made otherwise, or is damaged).
  bool RunRecordedFrame(std::string& error);
  bool RecordedFramesLeft() const { return nextFrame < replay.frames.size(); }
  // A frame beyond the recording, of the last recorded length.
  void RunFrameBeyond();
  // The attempt as the playback flew it (after the recorded frames: the result to compare with the recording).
  AttemptResult Result() const;
  Bicycle* Bike() const { return run.Bike(); }

 private:
  Replay replay;
  AttemptRun run;
  engine::Ref<ReplayPilot> pilot;
  size_t nextFrame = 0;
  size_t stepsExpected = 0;
};

}  // namespace game
