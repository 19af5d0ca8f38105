#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/RandomStream.h"
#include "game/replay/AttemptResult.h"
#include "game/replay/ReplayControls.h"

namespace engine {
class KeyValueStore;
}

namespace game {

// One attempt of the flight as it can be flown again, bit for bit: the content it was flown on (by identity),
// where it starts (the random state and the game clock at the attempt's reset, the components fitted, the
// store it read), and what reached the simulation: each frame's length, the controls of each physics step of
// it, and the held flags its frame derived the controls from. Its result comes along so that a playback can
// tell it flew the same.
//
// As text, one item per line:
//   pedalwing-replay 1
//   {"content": ..., "random": [...], ...}        the header, one JSON object
//   <frame seconds as float bits, 8 hex digits> <the frame's code> <one code per step>   (codes: 2 hex digits)
//   ...
//   end <FNV-1a 64 of every byte before this line, 16 hex digits>
struct Replay {
  static constexpr int VERSION = 1;
  static constexpr const char* MAGIC = "pedalwing-replay";

  struct Frame {
    float seconds = 0.0f;
    // The held flags when the frame derived the controls from them (what the player's input left).
    ReplayControls controls;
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

  // The store's keys and values as an attempt finds them, and a memory-only store holding them again.
  static std::vector<StoredValue> Snapshot(const engine::KeyValueStore& store);
  std::shared_ptr<engine::KeyValueStore> MakeStore() const;

  std::string ToText() const;
  // False, with why in error, for text that is not a whole replay of this version (cut short, damaged, from
  // another program or a later version); replay is then unchanged.
  static bool FromText(std::string_view text, Replay& replay, std::string& error);

  size_t StepCount() const;
  // The checksum of the end line: FNV-1a 64 of the text before it.
  static uint64_t Checksum(std::string_view text);
};

}  // namespace game
