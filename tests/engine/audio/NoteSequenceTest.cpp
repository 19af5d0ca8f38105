/*
 * Parses short pieces of note text in bars of 4 beats and compares the notes, the beat total and
 * the error texts with values worked out by hand. Pitch names come first, then one line mixing the
 * whole syntax, then broken lines that must fail.
 */
#include "engine/audio/NoteSequence.h"

#include <gtest/gtest.h>

namespace {

using engine::NoteSequence;

// A number is 12 * (octave + 1) plus the semitones above C: F#3 is 12 * 4 + 6 = 54. The accidental
// goes before the octave, so G9# is refused.
TEST(NoteSequenceTest, PitchesAreMidiNumbers) {
  EXPECT_EQ(NoteSequence::PitchOf("C4"), 60);
  EXPECT_EQ(NoteSequence::PitchOf("A4"), 69);
  EXPECT_EQ(NoteSequence::PitchOf("F#3"), 54);
  EXPECT_EQ(NoteSequence::PitchOf("Bb2"), 46);
  EXPECT_EQ(NoteSequence::PitchOf("C-1"), 0);
  EXPECT_FALSE(NoteSequence::PitchOf("H4"));
  EXPECT_FALSE(NoteSequence::PitchOf("C"));
  EXPECT_FALSE(NoteSequence::PitchOf("G9#"));
}

TEST(NoteSequenceTest, NotesChordsRestsGroupsAndKitSoundsFallOnTheirBeats) {
  std::vector<NoteSequence::Note> notes;
  double beats = 0.0;
  std::string error;
  // A length carries over to the next token, a velocity does not: G4 takes the 1/2 of F#4, but k
  // is back at 0.8 after the chord's 0.5. The rest yields no note and still moves time from beat 2
  // to 4.
  ASSERT_TRUE(NoteSequence::Parse("E4:1 F#4:1/2 G4 r:2@0.2 | [C3 G3 E4]:2@0.5 (k:1/2 hh)x2 |", 4, notes, beats, error))
      << error;
  EXPECT_DOUBLE_EQ(beats, 8.0);
  // A wrong count ends the test here, because the loop below indexes the eight expected entries by
  // note.
  ASSERT_EQ(notes.size(), 8u);
  struct Expected {
    double beat;
    double length;
    std::vector<int> pitches;
    std::string drum;
    float velocity;
  };
  const Expected expected[] = {{0.0, 1.0, {64}, "", 0.8f}, {1.0, 0.5, {66}, "", 0.8f},
                               {1.5, 0.5, {67}, "", 0.8f}, {4.0, 2.0, {48, 55, 64}, "", 0.5f},
                               {6.0, 0.5, {}, "k", 0.8f},  {6.5, 0.5, {}, "hh", 0.8f},
                               {7.0, 0.5, {}, "k", 0.8f},  {7.5, 0.5, {}, "hh", 0.8f}};
  for (size_t i = 0; i < notes.size(); ++i) {
    EXPECT_DOUBLE_EQ(notes[i].beat, expected[i].beat) << i;
    EXPECT_DOUBLE_EQ(notes[i].length, expected[i].length) << i;
    EXPECT_EQ(notes[i].pitches, expected[i].pitches) << i;
    EXPECT_EQ(notes[i].drum, expected[i].drum) << i;
    EXPECT_FLOAT_EQ(notes[i].velocity, expected[i].velocity) << i;
  }
}

TEST(NoteSequenceTest, MistakesAreReportedAtTheirToken) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"C4:1 D4:1 | E4:2", "the bar line at character 11 falls 2 beats into a bar of 4"},
      {"C4:0", "at \"C4:0\" (character 1): a length is a number of beats greater than 0"},
      {"C4:1@2", "a velocity is a number from 0 to 1"},
      {"H4:1", "expected a pitch such as C4"},
      {"[C4 E4:1", "a chord holds pitches only"},
      {"[C4 E4", "the chord is not closed with ]"},
      {"(C4:1 D4:1", "a group is not closed with )"},
      {"(C4:1)", "a group ends with )xN"},
      {"(C4:1)x999", "a group ends with )xN, N from 1 to 256"},
      {"C4:1 )", "a ) without its ("},
      {"((((C4:1/16)x256)x256)x256)x256", "more than 100000 notes in the section"},
  };
  for (const Case& c : cases) {
    std::vector<NoteSequence::Note> notes;
    double beats = 0.0;
    std::string error;
    EXPECT_FALSE(NoteSequence::Parse(c.text, 4, notes, beats, error)) << c.text;
    // Matched as a substring, so a case may give just the telling part of the message.
    EXPECT_NE(error.find(c.message), std::string::npos) << c.text << " gave: " << error;
  }
}

}  // namespace
