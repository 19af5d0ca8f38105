/*
 * Loads small JSON scores and checks each stage of turning them into sound: the list of timed
 * notes, the messages for faulty scores, the rendered samples and the rendering on worker threads.
 * One template score serves the whole suite, and tests replace single sections or append parts to
 * it. Loading parses and checks a score and lays out its notes; samples exist only once
 * Synthesise() or ClipSynthesis has run. Instrument voices are also tested alone, without a score.
 */
#include "engine/audio/MusicScore.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioTypes.h"
#include "engine/audio/ClipSynthesis.h"
#include "engine/audio/InstrumentVoice.h"
#include "engine/audio/MusicInstrument.h"
#include "engine/audio/SoundRecipe.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/WorkerTasks.h"
#include "engine/reflect/AssetRegistry.h"
#include "tests/engine/audio/Signals.h"

namespace {

constexpr const char* KICK =
    R"({"sound": {"duration": 0.2, "layers": [{"frequency": 60, "envelope": [[0, 1], [0.2, 0]]}]}})";

// A bar of a lead, a bar of an arpeggio, the lead again, with a kick under the lead: tempo 120, so a beat is
// half a second.
std::string Score(const std::string& leadSection = "C4:2 E4:2", const std::string& kitSection = "(k:1)x4",
                  const std::string& extra = "") {
  // A note is written as pitch:beats, r is a rest, (…)x4 repeats a group and [C4 E4 G4]:4 is a
  // chord. The lead's transpose of 12 raises its C4 from 60 to 72. The extra text lands right
  // after the last part, so it must start with its own comma.
  return R"({"music": {"tempo": 120, "beatsPerBar": 4, "sampleRate": 22050, "loop": true,
    "sectionBars": {"A": 1, "intro": 1}, "form": ["A", "intro", "A"],
    "instruments": {
      "lead": {"kind": "synth", "waveform": "sine", "transpose": 12, "release": 0.1},
      "pluck": {"kind": "pluck", "release": 0.1},
      "drums": {"kind": "kit", "kit": {"k": "sounds/Kick"}}},
    "parts": [
      {"instrument": "lead", "sections": {"A": ")" +
         leadSection + R"("}},
      {"instrument": "pluck", "sections": {"intro": "[C4 E4 G4]:4"}, "arpeggio": [0, 1, 2, 3], "arpeggioStep": 1},
      {"instrument": "drums", "sections": {"A": ")" +
         kitSection + R"("}})" + extra + R"(]}})";
}

class MusicScoreTest : public ::testing::Test {
 protected:
  // Runs once before the suite's first test; the registry needs the audio types registered before
  // it can load these files.
  static void SetUpTestSuite() { engine::RegisterAudioTypes(); }
  engine::LoadResult Load(const std::string& score) {
    // The kick is loaded along with the score because the kit refers to it by path. Assets are
    // found by that path without its extension.
    return registry.LoadFiles(
        {{"sounds/Kick.json", "sounds/Kick.json", KICK}, {"music/Piece.json", "music/Piece.json", score}});
  }
  engine::MusicScore* Piece() { return registry.Find<engine::MusicScore>("music/Piece"); }
  engine::AssetRegistry registry;
};

TEST_F(MusicScoreTest, TheFormLaysOutItsSectionsArpeggiosAndKitInTime) {
  const engine::LoadResult loaded = Load(Score());
  ASSERT_TRUE(loaded.ok) << loaded.errors.front();
  const engine::MusicScore& piece = *Piece();
  // Three sections of one bar, four beats each, at half a second per beat: 3 * 4 * 0.5 = 6 s.
  EXPECT_DOUBLE_EQ(piece.PieceLength(), 6.0);
  // A kit note has pitch -1 and a drum name; a pitched note has an empty drum name. The arpeggio
  // walks the chord 60, 64, 67 one beat at a time, and its step 3 runs past the three chord notes
  // and wraps to the first an octave up, 72.
  struct Expected {
    double start;
    int pitch;
    std::string drum;
  };
  // Sorted by start; at equal starts, in part order.
  const Expected expected[] = {{0.0, 72, ""},  {0.0, -1, "k"}, {0.5, -1, "k"}, {1.0, 76, ""},
                               {1.0, -1, "k"}, {1.5, -1, "k"}, {2.0, 60, ""},  {2.5, 64, ""},
                               {3.0, 67, ""},  {3.5, 72, ""},  {4.0, 72, ""},  {4.0, -1, "k"},
                               {4.5, -1, "k"}, {5.0, 76, ""},  {5.0, -1, "k"}, {5.5, -1, "k"}};
  // The sizes must match before the loop indexes both lists.
  ASSERT_EQ(piece.Notes().size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_DOUBLE_EQ(piece.Notes()[i].start, expected[i].start) << i;
    EXPECT_EQ(piece.Notes()[i].pitch, expected[i].pitch) << i;
    EXPECT_EQ(piece.Notes()[i].drum, expected[i].drum) << i;
  }
}

TEST_F(MusicScoreTest, ScoreMistakesNameTheirPartAndSection) {
  struct Case {
    std::string score;
    const char* message;
  };
  // Each score holds one mistake, and its message names the place by part index and section. The
  // appended parts become parts[3]. In "C4:2 | E4:2" the bar line is the sixth character, counted
  // from one, and only two of the four beats precede it.
  const Case cases[] = {
      {Score("C4:2 E4:1"), "parts[0].sections.A: the notes last 3 beats; the section is 1 bars of 4"},
      {Score("C4:2 E4:2", "(s:1)x4"), "parts[2].sections.A: \"drums\" plays no kit sound \"s\""},
      {Score("C4:2 E4:2", "C4:4"), "parts[2].sections.A: the kit \"drums\" plays kit sounds by name, not pitches"},
      {Score("C4:2 k:2"), "parts[0].sections.A: \"lead\" plays no kit sound \"k\""},
      {Score("C4:2 E4:2", "(k:1)x4", R"(, {"instrument": "organ"})"), "parts[3].instrument: no instrument \"organ\""},
      {Score("C4:2 E4:2", "(k:1)x4", R"(, {"instrument": "lead", "sections": {"B": "C4:4"}})"),
       "parts[3].sections.B: no section \"B\" in sectionBars"},
      {Score("C4:2 | E4:2"), "parts[0].sections.A: the bar line at character 6 falls 2 beats into a bar of 4"},
  };
  for (const Case& c : cases) {
    const engine::LoadResult loaded = Load(c.score);
    ASSERT_FALSE(loaded.ok) << c.message;
    // One mistake must give one message, not a trail of errors that follow from it.
    ASSERT_EQ(loaded.errors.size(), 1u);
    EXPECT_NE(loaded.errors[0].find(c.message), std::string::npos) << loaded.errors[0];
  }
}

TEST_F(MusicScoreTest, ThePieceRendersExactlyItsLengthWithItsTailCarriedIntoTheStart) {
  // A last long note rings past the end; the first bar opens with a rest.
  ASSERT_TRUE(Load(Score("r:2 E4:2")).ok);
  engine::MusicScore& piece = *Piece();
  // The E4 fills the last two beats, from 5 s to 6 s, so its 0.1 s release falls beyond the end.
  // As the piece loops, that tail is mixed into the start instead of lengthening the clip.
  piece.Synthesise();
  ASSERT_EQ(piece.Channels(), 2);
  EXPECT_EQ(piece.FrameCount(), static_cast<size_t>(6.0 * 22050));
  // The kick on the first beat aside, the opening samples are the last note's release.
  const std::vector<float> left = audio_test::Channel(piece.Samples(), 0);
  // 200 frames at 22050 Hz are about 9 ms, well inside the release.
  const std::vector<float> opening(left.begin(), left.begin() + 200);
  EXPECT_GT(audio_test::Peak(opening), 1e-3f);
}

TEST(InstrumentVoiceTest, EachMelodicKindSoundsAtItsNotesPitch) {
  for (const engine::InstrumentKind kind :
       {engine::InstrumentKind::Synth, engine::InstrumentKind::Pluck, engine::InstrumentKind::Fm}) {
    engine::MusicInstrument instrument;
    instrument.kind = kind;
    // Full sustain keeps the synth's level up over the stretch that is measured.
    instrument.sustain = 1.0f;
    // 45 and 69 are the A at 110 Hz and the A at 440 Hz, two octaves apart.
    for (const int pitch : {45, 69}) {
      const std::vector<float> note = engine::InstrumentVoice::Render(instrument, pitch, 0.8f, 0.5, 44100, 1);
      // From 0.05 s to 0.4 s at 44100 Hz, which leaves out the attack and the end of the note.
      const std::vector<float> held(note.begin() + 2205, note.begin() + 17640);
      const float frequency = engine::InstrumentVoice::Frequency(pitch);
      // Autocorrelation finds the repeating period, so overtones do not mislead it as they would a
      // count of zero crossings. One percent is 4.4 Hz at 440 Hz.
      EXPECT_NEAR(audio_test::AutocorrelationFrequency(held, 44100), frequency, frequency * 0.01f)
          << static_cast<int>(kind) << " " << pitch;
    }
  }
}

TEST_F(MusicScoreTest, TheWorkersGiveEveryRecipeAndScoreTheSamplesTheyWouldRenderAlone) {
  ASSERT_TRUE(Load(Score()).ok);
  engine::WorkerTasks tasks;
  engine::ClipSynthesis synthesis(registry);
  // The kick's recipe and the score.
  EXPECT_EQ(synthesis.ClipCount(), 2u);
  // Pump() hands work to the threads, WaitIdle() lets them finish and Drain() runs what they
  // queued for the main thread. The score plays the kick, so a single round need not complete
  // both.
  while (!synthesis.Done()) {
    synthesis.Pump(tasks);
    tasks.WaitIdle();
    engine::MainThreadQueue::Drain();
  }
  EXPECT_EQ(synthesis.Progress(), 1.0f);
  // This must be a copy: Synthesise() below renders the same piece again, and a reference would
  // compare the new samples with themselves.
  const std::vector<int16_t> threaded = Piece()->Samples();
  ASSERT_FALSE(threaded.empty());
  EXPECT_TRUE(registry.Find<engine::SoundRecipe>("sounds/Kick")->HasSamples());
  Piece()->Synthesise();
  // Equality is exact, so rendering may not depend on which thread runs it or on the order of the
  // work.
  EXPECT_EQ(threaded, Piece()->Samples());
}

}  // namespace
