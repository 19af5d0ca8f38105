/*
 * Checks that a replay survives being written as text and read back, that bad text is refused with
 * a reason, and that the folder of best replays keeps only improvements, even when the writer is
 * killed. The tests start from the replay built by Sample, whose distance argument tells one
 * attempt from another. Whole replays are mostly compared through ToText, so a difference in any
 * written field shows up. The later tests go through real files in a temporary folder, and the
 * last one forks a child process to die inside a write.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "engine/store/AtomicFile.h"
#include "game/replay/BestReplays.h"
#include "game/replay/Replay.h"
#include "game/replay/ReplayFile.h"
#include "tests/support/TempDirectory.h"

namespace replay_test {
namespace {

using game::Replay;
using game::ReplayControls;

// A small replay with a bit of everything: stored values of each type, frames with and without steps, an
// engagement, floats that print badly in decimal.
Replay Sample(float distance = 187.25f) {
  Replay replay;
  replay.contentIdentity = "fnv1a64:00112233445566ff";
  replay.pilot = "benchmark";
  replay.seed = -7;
  replay.randomState.words = {1u, 0xffffffffu, 12345u, 678u};
  // In doubles this sum is 0.30000000000000004, not 0.3, so a writer that rounds to a few decimals
  // would fail the exact comparison of startTime after reading.
  replay.startTime = 0.1 + 0.2;
  replay.startStep = 5;
  replay.propeller = "PropellerT2";
  replay.attemptSeconds = 300.0f;
  replay.store = {{"DATA.BEST_DISTANCE", Replay::StoredValue::Type::Float, 0, 0.1f, ""},
                  {"DATA.PROPELLER", Replay::StoredValue::Type::String, 0, 0.0f, "Propeller \"T2\""},
                  {"UNLOCKED.PROPELLER_INDEX", Replay::StoredValue::Type::Int, -3, 0.0f, ""}};
  ReplayControls go;
  go.goForwardPressed = go.goForward = true;
  ReplayControls engage = go;
  engage.tiltRightPressed = true;
  engage.tilt = 1.0f;
  engage.engage = ReplayControls::Engage::WithTurbulence;
  // The frames carry 2, 0 and 1 steps, which is where the expected StepCount of 3 comes from. The
  // middle frame also has a delta of zero and no steps, so an empty step list has to survive the
  // round trip.
  replay.frames = {{1.0f / 30.0f, go, {go, go}}, {0.0f, go, {}}, {1.0f / 30.0f, engage, {engage}}};
  replay.result.attempt = 4;
  replay.result.seed = replay.seed;
  replay.result.outcome = game::AttemptOutcome::Landed;
  replay.result.completed = true;
  replay.result.distance = distance;
  replay.result.flightTime = 14.44f;
  replay.result.maxHeight = 13.1f;
  replay.result.gameSeconds = 19.24f;
  replay.result.trajectoryHash = 0x5d6df736fa3f8419ull;
  return replay;
}

// Takes the bytes as they are, without newline translation, so two calls can be compared for an
// exact match. A file that cannot be opened gives an empty string.
std::string Read(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(ReplayFileTest, AReplayComesBackExactlyAsItWasWritten) {
  const Replay sample = Sample();
  Replay read;
  std::string error;
  ASSERT_TRUE(Replay::FromText(sample.ToText(), read, error)) << error;
  // Equal texts alone would not reveal a field that ToText leaves out, since it would be missing
  // on both sides. The checks below therefore compare some fields directly.
  EXPECT_EQ(read.ToText(), sample.ToText());
  EXPECT_EQ(read.randomState, sample.randomState);
  EXPECT_EQ(read.startTime, sample.startTime);
  EXPECT_EQ(read.store[1].stringValue, "Propeller \"T2\"");
  EXPECT_EQ(read.frames[2].steps[0], sample.frames[2].steps[0]);
  EXPECT_EQ(read.StepCount(), 3u);
  EXPECT_TRUE(read.result.completed);
}

// Anything short of a whole replay of this version is refused, saying why, and the replay given is untouched.
TEST(ReplayFileTest, TruncatedDamagedOrForeignTextIsRefusedAndChangesNothing) {
  const std::string text = Sample().ToText();
  std::string flipped = text;
  // Whatever the middle character is, it changes: '0' becomes '1' and anything else becomes '0'.
  // The length and the end line stay as they were, so the checksum is what has to notice.
  flipped[text.size() / 2] = flipped[text.size() / 2] == '0' ? '1' : '0';
  std::string later = text;
  // The first " 1\n" in the text is the end of the version number. The checksum is not recomputed
  // here, so the expected complaint is damage and not a foreign version.
  later.replace(later.find(" 1\n"), 3, " 9\n");
  const struct {
    std::string text;
    std::string why;
  } cases[] = {
      {"", "it is not a replay"},
      {"hello\n", "it is not a replay"},
      {text.substr(0, text.size() / 2), "it is cut short"},
      {text.substr(0, text.size() - 1), "it is cut short"},
      {text.substr(0, text.rfind("end ")), "it is cut short"},
      {flipped, "it is damaged (its checksum does not match)"},
      {later, "it is damaged"},  // the version is under the checksum too
  };
  for (const auto& c : cases) {
    // The distance of 1 differs from the 187.25 in the text, so a refused read that had already
    // filled in part of the replay would show in the comparison below.
    Replay replay = Sample(1.0f);
    std::string error;
    EXPECT_FALSE(Replay::FromText(c.text, replay, error)) << c.why;
    // Searching backwards from position 0 can only match at the very start, so this is a prefix
    // test. The message may go on after the reason, as in "it is cut short (no end line)".
    EXPECT_EQ(error.rfind(c.why, 0), 0u) << error;
    EXPECT_EQ(replay.ToText(), Sample(1.0f).ToText()) << c.why;
  }
  // A replay of another version, whole and with its own checksum, names both versions.
  std::string other = text.substr(0, text.rfind("end "));
  other.replace(other.find(" 1\n"), 3, " 2\n");
  // The checksum covers everything before the end line and must be taken after the version was
  // changed. Otherwise the text would be refused as damaged before its version was reported.
  other += fmt::format("end {:016x}\n", Replay::Checksum(other));
  Replay untouched = Sample();
  std::string error;
  EXPECT_FALSE(Replay::FromText(other, untouched, error));
  EXPECT_EQ(error, "it is a replay of format version 2; this program reads version 1");
}

TEST(ReplayFileTest, ReadingAFileNamesItAndSaysWhy) {
  testing_support::TempDirectory folder;
  const std::filesystem::path file = folder.Path() / "cut.replay";
  {
    // The inner scope closes the stream, so the 100 characters are in the file before anything
    // reads it.
    std::ofstream out(file, std::ios::binary);
    const std::string text = Sample().ToText();
    out << text.substr(0, 100);
  }
  const std::string before = Read(file);
  Replay replay;
  std::string error;
  EXPECT_FALSE(game::ReplayFile::Read(file, replay, error));
  EXPECT_EQ(error, "\"" + file.string() + "\" cannot be played: it is cut short (no end line)");
  EXPECT_EQ(Read(file), before) << "a refused file is left as it was";
  // The same error string is reused, so finding the missing file's name in it also shows that the
  // earlier message was replaced.
  EXPECT_FALSE(game::ReplayFile::Read(folder.Path() / "none.replay", replay, error));
  EXPECT_NE(error.find("none.replay"), std::string::npos);
}

// The best landed flight is the longest one, the best crash the most painful; a worse attempt leaves the kept
// one alone, and a timeout is never kept.
TEST(ReplayFileTest, OnlyABetterAttemptReplacesTheKeptBest) {
  testing_support::TempDirectory folder;
  bool kept = false;
  std::string error;
  ASSERT_TRUE(game::BestReplays::Offer(folder.Path(), Sample(150.0f), kept, error)) << error;
  EXPECT_TRUE(kept);
  // The return value and kept answer different questions: an attempt that is not good enough is
  // still a successful call, with kept set to false.
  ASSERT_TRUE(game::BestReplays::Offer(folder.Path(), Sample(120.0f), kept, error));
  EXPECT_FALSE(kept);
  ASSERT_TRUE(game::BestReplays::Offer(folder.Path(), Sample(151.0f), kept, error));
  EXPECT_TRUE(kept);
  Replay best;
  ASSERT_TRUE(game::ReplayFile::Read(folder.Path() / game::BestReplays::BEST_LANDED, best, error)) << error;
  EXPECT_EQ(best.result.distance, 151.0f);

  // Crashes are judged apart from landings, by painIndex: 5 is kept as the first crash and 4 is
  // then turned down. The distance of 300 must not displace the landed best of 151, which the last
  // check confirms.
  Replay crash = Sample(300.0f);
  crash.result.outcome = game::AttemptOutcome::Crashed;
  crash.result.painIndex = 5.0f;
  ASSERT_TRUE(game::BestReplays::Offer(folder.Path(), crash, kept, error));
  EXPECT_TRUE(kept);
  crash.result.painIndex = 4.0f;
  ASSERT_TRUE(game::BestReplays::Offer(folder.Path(), crash, kept, error));
  EXPECT_FALSE(kept);
  Replay timeout = Sample(900.0f);
  timeout.result.outcome = game::AttemptOutcome::TimedOut;
  ASSERT_TRUE(game::BestReplays::Offer(folder.Path(), timeout, kept, error));
  EXPECT_FALSE(kept);
  ASSERT_TRUE(game::ReplayFile::Read(folder.Path() / game::BestReplays::BEST_LANDED, best, error));
  EXPECT_EQ(best.result.distance, 151.0f);
}

// A process killed (SIGKILL: nothing of it runs on) at any point of writing a new best leaves the previous
// best whole in place, or the new one once the rename is done; never a broken file.
TEST(ReplayFileTest, AKillWhileTheBestIsWrittenLeavesTheOldBestOrTheNewWhole) {
  const struct {
    engine::AtomicFile::Step step;
    // Distance expected in the best file after the kill. Until the rename the old 150 is still in
    // place; after it the new 190 is.
    float bestAfterwards;
  } cases[] = {
      {engine::AtomicFile::Step::Written, 150.0f},
      {engine::AtomicFile::Step::Synced, 150.0f},
      {engine::AtomicFile::Step::Renamed, 190.0f},
  };
  for (const auto& c : cases) {
    testing_support::TempDirectory folder;
    bool kept = false;
    std::string error;
    ASSERT_TRUE(game::BestReplays::Offer(folder.Path(), Sample(150.0f), kept, error)) << error;
    // The kill has to hit a separate process, so that the parent lives on to inspect the folder
    // both of them use.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      const engine::AtomicFile::Step killAt = c.step;
      // Set in the child only, so the parent's own Offer further down runs without interruption.
      engine::AtomicFile::SetStepHook([killAt](engine::AtomicFile::Step step) {
        if (step == killAt) std::raise(SIGKILL);
      });
      game::BestReplays::Offer(folder.Path(), Sample(190.0f), kept, error);
      // Reached only if the hook never fired. Leaving through _exit keeps the child from running
      // the rest of the test and the parent's destructors; the parent then sees a normal exit and
      // fails the signal check.
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer was killed mid-write";
    Replay best;
    ASSERT_TRUE(game::ReplayFile::Read(folder.Path() / game::BestReplays::BEST_LANDED, best, error)) << error;
    EXPECT_EQ(best.result.distance, c.bestAfterwards);
    // The next write goes through despite what the killed one left.
    ASSERT_TRUE(game::BestReplays::Offer(folder.Path(), Sample(200.0f), kept, error)) << error;
    EXPECT_TRUE(kept);
    const std::filesystem::path bestFile = folder.Path() / game::BestReplays::BEST_LANDED;
    EXPECT_FALSE(std::filesystem::exists(engine::AtomicFile::TemporaryPath(bestFile)));
  }
}

}  // namespace
}  // namespace replay_test
