/*
 * Tests the social platform manager on top of the local game services, whose progress is kept in a
 * player store in a temporary folder. The manager signs in over a few frames and tells its
 * listeners. Achievement and score reports are then followed by a frame before their log lines are
 * checked. To check what persists, Restart drops the active platform and reopens the store, and
 * the values are read through a newly activated platform. The last test covers the plain lookup
 * from component id to achievement id.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/MainThreadQueue.h"
#include "engine/services/LocalGameServices.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/PlayerStore.h"
#include "game/services/Achievements.h"
#include "game/services/GameServiceIds.h"
#include "game/services/SocialPlatformManager.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/TempDirectory.h"

namespace {

using engine::LocalGameServices;
using engine::LogLevel;
using engine::PlayerStore;
using game::GameServiceIds;
using game::SocialPlatformManager;

class SocialPlatformManagerTest : public testing_support::HeadlessFixture {
 protected:
  void SetUp() override { PlayerStore::Open(directory.Path()); }
  // The platform is dropped before the store it keeps its progress in is closed. Both are
  // process-wide, as is the main-thread queue, so anything left behind would reach the next test.
  void TearDown() override {
    HeadlessFixture::TearDown();
    LocalGameServices::SetActive(nullptr);
    PlayerStore::Close();
    engine::MainThreadQueue::Discard();
  }

  // The manager as the start-up scene makes it, run until the sign-in has answered.
  SocialPlatformManager& StartManager() {
    SocialPlatformManager& manager = Create("SocialPlatformManager").AddComponent<SocialPlatformManager>();
    // Subscribed before any frame runs, so the sign-in answer cannot be missed.
    manager.OnAuthenticated.Subscribe([this](bool success) { authentications.push_back(success); });
    StepFrames(2);
    return manager;
  }
  // A new run on the same store file.
  void Restart() {
    // With the old platform gone, what a test reads after this has to come from the store file and
    // not from the platform's memory.
    LocalGameServices::SetActive(nullptr);
    PlayerStore::Open(directory.Path());
  }
  std::vector<std::string> Messages() const { return log.Texts(LogLevel::Message); }
  std::vector<std::string> Errors() const { return log.Texts(LogLevel::Error); }

  testing_support::TempDirectory directory;
  // One entry for each answer, so comparing the whole list also catches a second sign-in.
  std::vector<bool> authentications;
};

TEST_F(SocialPlatformManagerTest, SignsInOnceAsynchronouslyAndTellsItsListeners) {
  // Built by hand instead of with StartManager, which would already have run past the frame on
  // which the sign-in is still pending.
  SocialPlatformManager& manager = Create("SocialPlatformManager").AddComponent<SocialPlatformManager>();
  // A second manager in the scene removes itself and does not sign in again.
  Create("Duplicate").AddComponent<SocialPlatformManager>();
  manager.OnAuthenticated.Subscribe([this](bool success) { authentications.push_back(success); });
  StepFrames(1);
  EXPECT_FALSE(manager.IsAuthenticated()) << "the answer arrives on a later frame, not inside the call";
  StepFrames(2);
  EXPECT_EQ(SocialPlatformManager::Instance(), &manager);
  EXPECT_TRUE(manager.IsAuthenticated());
  EXPECT_EQ(authentications, std::vector<bool>{true});
  // The list holds a single message, so the duplicate manager has not logged a sign-in of its own.
  EXPECT_EQ(Messages(), std::vector<std::string>{"Authentication successul - " + LocalGameServices::DefaultUserName()});
}

TEST_F(SocialPlatformManagerTest, AnAchievementIsCompletedOnceAndKeepsItsTimeAcrossRuns) {
  SocialPlatformManager& manager = StartManager();
  // Removes the sign-in message, so that the whole log can be compared below.
  log.Clear();
  manager.CompleteAchievement(GameServiceIds::achievement_propeller_tier_2);
  StepFrames(1);
  EXPECT_EQ(Messages(), std::vector<std::string>{"Achievement achievement_propeller_tier_2 completed!"});
  const auto first = LocalGameServices::Active()->Achievement(GameServiceIds::achievement_propeller_tier_2);
  ASSERT_TRUE(first && first->unlocked);

  // Completed a second time before the restart: the stored unlock time must remain that of the
  // first completion.
  manager.CompleteAchievement(GameServiceIds::achievement_propeller_tier_2);
  StepFrames(1);
  Restart();
  LocalGameServices& platform = SocialPlatformManager::ActivatePlatform();
  const auto later = platform.Achievement(GameServiceIds::achievement_propeller_tier_2);
  ASSERT_TRUE(later && later->unlocked);
  EXPECT_EQ(later->unlockedAtUnixMs, first->unlockedAtUnixMs);
  int unlocked = 0;
  for (const engine::AchievementState& state : platform.Achievements()) unlocked += state.unlocked ? 1 : 0;
  EXPECT_EQ(unlocked, 1);
  // The platform lists locked achievements too, so the 13 entries contain just the one unlocked
  // above.
  EXPECT_EQ(platform.Achievements().size(), 13u);
}

TEST_F(SocialPlatformManagerTest, ALeaderboardKeepsTheBestScore) {
  SocialPlatformManager& manager = StartManager();
  log.Clear();
  manager.SetLeaderboardScore(GameServiceIds::leaderboard_best_distance, 12000);
  // The lower score comes second on purpose. It is still logged as set, but 12000 must remain the
  // best.
  manager.SetLeaderboardScore(GameServiceIds::leaderboard_best_distance, 10000);
  manager.SetLeaderboardScore(GameServiceIds::leaderboard_best_time, 12345);
  StepFrames(1);
  EXPECT_EQ(Messages(), (std::vector<std::string>{"Score 12000 was set to leaderboard leaderboard_best_distance!",
                                                  "Score 10000 was set to leaderboard leaderboard_best_distance!",
                                                  "Score 12345 was set to leaderboard leaderboard_best_time!"}));
  Restart();
  LocalGameServices& platform = SocialPlatformManager::ActivatePlatform();
  EXPECT_EQ(platform.Leaderboard(GameServiceIds::leaderboard_best_distance)->bestScore, 12000);
  EXPECT_EQ(platform.Leaderboard(GameServiceIds::leaderboard_best_time)->bestScore, 12345);
  // A board that never got a score is still known to the platform; its best score is empty, not 0.
  EXPECT_FALSE(platform.Leaderboard(GameServiceIds::leaderboard_best_pain_index)->bestScore.has_value());
}

TEST_F(SocialPlatformManagerTest, IdsThePlatformDoesNotKnowAreLoggedFailuresNotCrashes) {
  SocialPlatformManager& manager = StartManager();
  log.Clear();
  // A tier-1 component has no achievement and reports "".
  manager.CompleteAchievement(game::Achievements::GetComponentAchievement("PropellerT1"));
  manager.SetLeaderboardScore("leaderboard_unknown", 5);
  StepFrames(1);
  // The platform logs its two errors during the calls, and the manager logs its own two when the
  // answers arrive, hence the grouping by source and not by request. The double space in
  // "Achievement  complete" is where the empty id was inserted.
  EXPECT_EQ(Errors(),
            (std::vector<std::string>{
                "Game services: unknown achievement \"\"", "Game services: unknown leaderboard \"leaderboard_unknown\"",
                "Achievement  complete FAILED!", "Set leaderboard leaderboard_unknown score FAILED!"}));
}

TEST_F(SocialPlatformManagerTest, ScreensOpenOnlyWhenSignedInAndWhenThePlatformHasThem) {
  std::vector<std::string> shown;
  // Made active before the manager is created, so that the manager signs in on this platform, as
  // the user name in the message confirms.
  auto platform = std::make_shared<LocalGameServices>(PlayerStore::Shared(), "ada");
  platform->SetScreens([&](const LocalGameServices&) { shown.push_back("achievements"); },
                       [&](const LocalGameServices&, const std::string& id) { shown.push_back("boards:" + id); });
  LocalGameServices::SetActive(platform);
  SocialPlatformManager& manager = Create("SocialPlatformManager").AddComponent<SocialPlatformManager>();
  manager.ShowAchievements();  // not signed in yet
  StepFrames(2);
  manager.ShowAchievements();
  manager.ShowLeaderboard();
  manager.ShowLeaderboard(GameServiceIds::leaderboard_best_time);
  // Three entries for four calls: the one made before the sign-in left nothing. Without an id the
  // leaderboard screen receives an empty string, which gives "boards:".
  EXPECT_EQ(shown, (std::vector<std::string>{"achievements", "boards:", "boards:leaderboard_best_time"}));
  EXPECT_EQ(Messages(), std::vector<std::string>{"Authentication successul - ada"});

  // Without screens (a headless run) the request is skipped with a message.
  platform->SetScreens({}, {});
  // No frame is needed before the check, since the message is logged within the call.
  manager.ShowLeaderboard();
  EXPECT_EQ(Messages().back(), "Game services: there is no leaderboards screen to show");
}

// The store opened by SetUp is replaced before the manager starts, because the sign-in is what
// fails without a database. Listeners still get an answer, with the value false.
TEST_F(SocialPlatformManagerTest, AFailedSignInIsLoggedAndLaterReportsDoNothing) {
  PlayerStore::Use(std::make_shared<engine::KeyValueStore>());  // nowhere to keep progress
  SocialPlatformManager& manager = StartManager();
  EXPECT_EQ(authentications, std::vector<bool>{false});
  EXPECT_EQ(Errors(),
            std::vector<std::string>{"Authentication error: the local game-services database is unavailable"});
  log.Clear();
  manager.CompleteAchievement(GameServiceIds::achievement_the_cat);
  manager.SetLeaderboardScore(GameServiceIds::leaderboard_best_pain_index, 100);
  manager.ShowAchievements();
  manager.ShowLeaderboard();
  StepFrames(1);
  EXPECT_FALSE(manager.IsAuthenticated());
  // Checks all log levels: after a failed sign-in, reports and screen requests are dropped without
  // a message or an error.
  EXPECT_TRUE(log.Entries().empty());
  // Read from the platform itself, which stays active after the failed sign-in and still knows the
  // achievement, only locked.
  EXPECT_FALSE(LocalGameServices::Active()->Achievement(GameServiceIds::achievement_the_cat)->unlocked);
}

// The lookup needs no scene or store, so there is no fixture. Ids must match exactly: tiers 2 to 4
// map to an achievement, while tier 1, a different case ("wingsT2"), a trailing space
// ("PropellerT2 ") and an empty id all give "".
TEST(AchievementsTest, OnlyLaterTiersEarnAnAchievementByExactId) {
  const std::vector<std::pair<std::string, std::string>> table = {
      {"PropellerT2", GameServiceIds::achievement_propeller_tier_2},
      {"PropellerT3", GameServiceIds::achievement_propeller_tier_3},
      {"PropellerT4", GameServiceIds::achievement_propeller_tier_4},
      {"ChainT2", GameServiceIds::achievement_chain_wheel_tier_2},
      {"ChainT3", GameServiceIds::achievement_chain_wheel_tier_3},
      {"ChainT4", GameServiceIds::achievement_chain_wheel_tier_4},
      {"WingsT2", GameServiceIds::achievement_wings_tier_2},
      {"WingsT3", GameServiceIds::achievement_wings_tier_3},
      {"WingsT4", GameServiceIds::achievement_wings_tier_4},
      {"PropellerT1", ""},
      {"WingsT1", ""},
      {"wingsT2", ""},
      {"PropellerT2 ", ""},
      {"", ""},
  };
  for (const auto& [component, achievement] : table) {
    EXPECT_EQ(game::Achievements::GetComponentAchievement(component), achievement) << component;
  }
}

}  // namespace
