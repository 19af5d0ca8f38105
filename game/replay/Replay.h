#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/RandomStream.h"
#include "game/replay/AttemptResult.h"
#include "game/replay/ReplayControls.h"

namespace game {

// One attempt of the flight as it can be flown again, bit for bit: the content it was flown on (by identity),
// where it starts (the random state and the game clock at the attempt's reset, the components fitted, the
// store it read), and what reached the simulation (each frame's length and, for each physics step of it, the
// controls). Its result comes along so that a playback can tell it flew the same.
//
// As text, one item per line:
//   pedalwing-replay 1
//   {"content": ..., "random": [...], ...}        the header, one JSON object
//   <frame seconds as float bits, 8 hex digits> <one control code per step, 2 hex digits each>
//   ...
//   end <FNV-1a 64 of every byte before this line, 16 hex digits>
struct Replay {
  static constexpr int VERSION = 1;
  static constexpr const char* MAGIC = "pedalwing-replay";

  struct Frame {
    float seconds = 0.0f;
    std::vector<ReplayControls> steps;
  };
  // One key of the store as the attempt found it.
  struct StoredValue {
    enum class Type { Int, Float, String };
    std::string key;
    Type type = Type::Int;
    int intValue = 0;
    float floatValue = 0.0f;
    std::string stringValue;
  };

  std::string contentIdentity;
  // Who flew it, as the simulator names pilots ("benchmark", "hands-off") or "player".
  std::string pilot;
  // The seed the simulator reset the attempt on (informative; the random state is what counts).
  int32_t seed = 0;
  engine::RandomState randomState;
  // The game clock when the attempt began: its exact time and the physics steps run (the flight model's sway
  // reads the clock, and the steps a frame owes follow from the time).
  double startTime = 0.0;
  uint64_t startStep = 0;
  // The components the attempt fitted over the stored choice (empty: the stored one).
  std::string propeller;
  std::string chain;
  std::string wings;
  // An attempt longer than this (game seconds) timed out.
  float attemptSeconds = 0.0f;
  std::vector<StoredValue> store;
  std::vector<Frame> frames;
  AttemptResult result;

  std::string ToText() const;
  // False, with why in error, for text that is not a whole replay of this version (cut short, damaged, from
  // another program or a later version); replay is then unchanged.
  static bool FromText(std::string_view text, Replay& replay, std::string& error);

  size_t StepCount() const;
};

}  // namespace game
