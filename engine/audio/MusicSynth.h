#pragma once
#include <atomic>
#include <cstdint>
#include <vector>

namespace engine {

struct MusicRenderInput;

// Our own synthesiser for music scores: each note rendered by its instrument's voice (a note played again
// alike is rendered once), kit hits from their synthesised sounds, every part panned into a stereo mix with
// its send to the room's reverb, the tails of a loop carried over into its start, and a gentle limiter before
// 16 bits. Pure computation on its input, so it runs on worker threads; the same input gives the same samples.
class MusicSynth {
 public:
  // At the score's rate, interleaved when stereo, exactly the piece long. progress, when given, climbs to 1.
  static std::vector<int16_t> Render(const MusicRenderInput& input, std::atomic<float>* progress);
};

}  // namespace engine
