/*
 * Checks sign-in, achievements and leaderboards that are kept in a key-value store file and answer
 * through the main-thread queue. A post queues its answer, DrainResults runs the queue and returns
 * the collected answers in order, and the assertions then read the platform's state. Reopen plays
 * the part of a restart: it builds a new store and platform on the same file, so whatever is read
 * afterwards came from disk.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/services/LocalGameServices.h"
#include "engine/store/KeyValueStore.h"
#include "tests/support/TempDirectory.h"

namespace {

using engine::KeyValueStore;
using engine::LocalGameServices;
using engine::LogCapture;
using engine::LogLevel;
using engine::MainThreadQueue;
using engine::ScoreOrder;

// Wall-clock time in the unit of unlockedAtUnixMs, so a test can bracket an unlock between two
// readings.
std::int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

class LocalGameServicesTest : public ::testing::Test {
 protected:
  void SetUp() override { Reopen(); }
  // The queue outlives the fixture, and the callbacks from Record point into the fixture. An
  // answer left queued would run in a later test on a destroyed object.
  void TearDown() override { MainThreadQueue::Discard(); }

  // A new run: the same file, a new store and platform, signed in.
  void Reopen() {
    // Both old objects go before the file is opened again, platform first because it was built on
    // the store. Tests that never flush by hand rely on this to see only what reached the file.
    platform.reset();
    store.reset();
    store = std::make_shared<KeyValueStore>(directory.Path() / "store.db");
    platform = std::make_unique<LocalGameServices>(store, "ada");
    platform->RegisterAchievement("first");
    platform->RegisterAchievement("second");
    platform->RegisterAchievement("third");
    platform->RegisterLeaderboard("distance_cm");
    platform->RegisterLeaderboard("fastest_ms", ScoreOrder::LowerIsBetter);
    platform->SignIn({});
    // Sign-in completes only when the queue runs, so without this drain the platform would still
    // be signed out and the posts in the tests would be refused.
    MainThreadQueue::Drain();
    ASSERT_TRUE(platform->IsSignedIn());
  }

  // Posts answer on the main thread, never inside the call: collects them as the frame loop would.
  std::vector<bool> results;
  // The callback captures this, so it must not run after the fixture is gone.
  engine::LocalGameServices::ResultCallback Record() {
    return [this](bool success) { results.push_back(success); };
  }
  std::vector<bool> DrainResults() {
    // Checked before draining: a result already present here can only have come from inside the
    // post itself. It also means each batch of posts has to be drained before the next one is.
    EXPECT_TRUE(results.empty()) << "an answer arrived inside the call";
    MainThreadQueue::Drain();
    // Hands over the answers and leaves the list empty, ready for the next batch.
    return std::exchange(results, {});
  }

  testing_support::TempDirectory directory;
  LogCapture log;
  std::shared_ptr<KeyValueStore> store;
  std::unique_ptr<LocalGameServices> platform;
};

TEST_F(LocalGameServicesTest, SignInAnswersOnTheMainThreadLater) {
  LocalGameServices fresh(store, "bea");
  std::vector<std::pair<bool, std::string>> answers;
  fresh.SignIn([&](bool success, const std::string& error) { answers.emplace_back(success, error); });
  EXPECT_TRUE(answers.empty());
  // Being signed in changes together with the answer, not at the call.
  EXPECT_FALSE(fresh.IsSignedIn());
  MainThreadQueue::Drain();
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0], std::make_pair(true, std::string()));
  EXPECT_TRUE(fresh.IsSignedIn());
  EXPECT_EQ(fresh.UserName(), "bea");
}

TEST_F(LocalGameServicesTest, SignInFailsWithoutAFileToKeepProgressIn) {
  // A store built without a path has no file, so progress could not outlive the run and sign-in
  // must refuse.
  LocalGameServices memoryOnly(std::make_shared<KeyValueStore>());
  std::vector<std::pair<bool, std::string>> answers;
  memoryOnly.SignIn([&](bool success, const std::string& error) { answers.emplace_back(success, error); });
  MainThreadQueue::Drain();
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_FALSE(answers[0].first);
  EXPECT_EQ(answers[0].second, "the local game-services database is unavailable");
  EXPECT_FALSE(memoryOnly.IsSignedIn());
}

TEST_F(LocalGameServicesTest, AnAchievementUnlocksOnceWithItsTimeAndSurvivesARestart) {
  const std::int64_t before = NowMs();
  platform->UnlockAchievement("second", Record());
  const std::int64_t after = NowMs();
  EXPECT_EQ(DrainResults(), std::vector<bool>{true});
  const std::int64_t unlockedAt = platform->Achievement("second")->unlockedAtUnixMs;
  EXPECT_GE(unlockedAt, before);
  EXPECT_LE(unlockedAt, after);

  platform->UnlockAchievement("second", Record());
  EXPECT_EQ(DrainResults(), std::vector<bool>{true});
  // Compares with the first timestamp, so a repeated unlock that wrote a new time would fail here
  // even though it also answers true.
  EXPECT_EQ(platform->Achievement("second")->unlockedAtUnixMs, unlockedAt) << "a second unlock changes nothing";

  Reopen();
  const auto rows = platform->Achievements();
  // The rows come back in the order Reopen registered them, locked ones included, not in the order
  // of unlocking.
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].id, "first");
  EXPECT_FALSE(rows[0].unlocked);
  EXPECT_EQ(rows[1].id, "second");
  EXPECT_TRUE(rows[1].unlocked);
  EXPECT_EQ(rows[1].unlockedAtUnixMs, unlockedAt);
  EXPECT_EQ(rows[2].id, "third");
  EXPECT_FALSE(rows[2].unlocked);
  EXPECT_TRUE(log.Entries().empty());
}

TEST_F(LocalGameServicesTest, ALeaderboardKeepsTheBestScoreInItsOrder) {
  // The best score comes in the middle for one board and first for the other. distance_cm goes
  // 8765, 10000 and then ignores 9999; fastest_ms takes 8765 and ignores the two higher ones. A
  // board that kept the last score would end at 9999 in both.
  for (const std::int64_t score : {std::int64_t{8765}, std::int64_t{10000}, std::int64_t{9999}}) {
    platform->PostScore("distance_cm", score, Record());
    platform->PostScore("fastest_ms", score, Record());
  }
  // Three scores on two boards make six answers.
  EXPECT_EQ(DrainResults(), std::vector<bool>(6, true)) << "a score that is not a best is still taken";
  EXPECT_EQ(platform->Leaderboard("distance_cm")->bestScore, 10000);
  EXPECT_EQ(platform->Leaderboard("fastest_ms")->bestScore, 8765);

  Reopen();
  const auto boards = platform->Leaderboards();
  ASSERT_EQ(boards.size(), 2u);
  EXPECT_EQ(boards[0].id, "distance_cm");
  EXPECT_EQ(boards[0].bestScore, 10000);
  EXPECT_EQ(boards[1].id, "fastest_ms");
  EXPECT_EQ(boards[1].order, ScoreOrder::LowerIsBetter);
  EXPECT_EQ(boards[1].bestScore, 8765);
  EXPECT_GT(boards[1].bestPostedAtUnixMs, 0);

  LocalGameServices other(store);
  other.RegisterLeaderboard("never_posted");
  // A registered board without a score is a value whose bestScore is empty, while an unregistered
  // id gives no value at all. Neither platform read here is signed in, so reading does not need
  // it.
  EXPECT_FALSE(other.Leaderboard("never_posted")->bestScore.has_value());
  EXPECT_FALSE(other.Leaderboard("unregistered").has_value());
}

TEST_F(LocalGameServicesTest, UnknownIdsAreLoggedErrorsAndAnswerFalse) {
  platform->UnlockAchievement("", Record());
  platform->UnlockAchievement("First", Record());  // ids are case-sensitive
  platform->PostScore("nowhere", 5, Record());
  EXPECT_EQ(DrainResults(), std::vector<bool>(3, false));
  const auto errors = log.Texts(LogLevel::Error);
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_EQ(errors[0], "Game services: unknown achievement \"\"");
  EXPECT_EQ(errors[1], "Game services: unknown achievement \"First\"");
  EXPECT_EQ(errors[2], "Game services: unknown leaderboard \"nowhere\"");
  // The failed post for "First" must not have unlocked the entry that differs only in case.
  EXPECT_FALSE(platform->Achievement("first")->unlocked);
}

TEST_F(LocalGameServicesTest, SignedOutPostsAnswerFalseAndKeepNothing) {
  // Shares the fixture's store but never signs in; the fixture's own sign-in on that store must
  // not count for it.
  LocalGameServices signedOut(store);
  signedOut.RegisterAchievement("first");
  signedOut.RegisterLeaderboard("distance_cm");
  signedOut.UnlockAchievement("first", Record());
  signedOut.PostScore("distance_cm", 1, Record());
  EXPECT_EQ(DrainResults(), std::vector<bool>(2, false));
  // Refused posts are warnings, one each, unlike unknown ids, which are errors.
  EXPECT_EQ(log.Texts(LogLevel::Warning).size(), 2u);
  EXPECT_FALSE(signedOut.Achievement("first")->unlocked);
  EXPECT_FALSE(signedOut.Leaderboard("distance_cm")->bestScore.has_value());
}

TEST_F(LocalGameServicesTest, AClosedStoreFailsThePostWithoutLosingWhatWasEarned) {
  platform->UnlockAchievement("first", Record());
  // The first unlock is made before the close and its answer is still queued; it must come out
  // true all the same. The two later posts cannot be saved, so they answer false and leave nothing
  // in memory either.
  store->Close();
  platform->UnlockAchievement("second", Record());
  platform->PostScore("distance_cm", 3, Record());
  EXPECT_EQ(DrainResults(), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(log.Texts(LogLevel::Error).size(), 2u);
  EXPECT_FALSE(platform->Achievement("second")->unlocked);
  Reopen();
  EXPECT_TRUE(platform->Achievement("first")->unlocked);
  EXPECT_FALSE(platform->Achievement("second")->unlocked);
}

TEST_F(LocalGameServicesTest, ProgressSharesTheFileWithTheStoreValues) {
  store->SetInt("DATA.COUNT", 4);
  platform->UnlockAchievement("third");
  // Puts the value and the achievement in the file first, so that DeleteAll has something on disk
  // to remove and to spare.
  ASSERT_TRUE(store->Flush());
  store->DeleteAll();
  ASSERT_TRUE(store->Flush());
  Reopen();
  EXPECT_FALSE(store->HasKey("DATA.COUNT"));
  EXPECT_TRUE(platform->Achievement("third")->unlocked) << "clearing preferences leaves achievements alone";
}

TEST_F(LocalGameServicesTest, AnswersStillQueuedWhenThePlatformGoesAreDropped) {
  bool called = false;
  platform->UnlockAchievement("first", [&](bool) { called = true; });
  // Destroyed with the answer still queued. Draining afterwards must not run the callback, whose
  // captures a caller may already have let go.
  platform.reset();
  MainThreadQueue::Drain();
  EXPECT_FALSE(called);
}

}  // namespace
