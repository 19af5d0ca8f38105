#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The notation of a score's parts, one section per string, tokens apart by spaces:
//
//   E4:1  F#4:1/2  Bb3:1.5@0.6    a note: pitch (C4 is middle C), length in beats, optional velocity 0–1
//   [C3 G3 E4]:2                  a chord, all its notes together
//   r:1                           a rest
//   k:1/2  hh                     a kit's sound by its lower-case name
//   (k:1 h:1 s:1 h:1)x4           a group played several times
//   |                             a bar line: checked to fall on a whole bar
//
// A token without a length takes the length of the one before (1 beat at the start); the velocity is 0.8
// unless given.
class NoteSequence {
 public:
  static constexpr float DEFAULT_VELOCITY = 0.8f;
  static constexpr int MAX_REPEAT = 256;
  // Notes in one section, repeats unrolled: nested groups could otherwise multiply without end.
  static constexpr size_t MAX_NOTES = 100000;

  struct Note {
    double beat = 0.0;
    double length = 1.0;
    // Empty with a drum name (kit sounds); otherwise MIDI note numbers.
    std::vector<int> pitches;
    std::string drum;
    float velocity = DEFAULT_VELOCITY;
  };

  // False, with the error naming the token, when the text cannot be read or a bar line falls inside a bar.
  static bool Parse(std::string_view text, int beatsPerBar, std::vector<Note>& notes, double& totalBeats,
                    std::string& error);
  // "C4" → 60, "F#3" → 54, "Bb2" → 46; nothing for anything else.
  static std::optional<int> PitchOf(std::string_view name);
};

}  // namespace engine
