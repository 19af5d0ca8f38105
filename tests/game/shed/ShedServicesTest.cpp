#include <gtest/gtest.h>

#include <memory>

#include "engine/core/MainThreadQueue.h"
#include "engine/services/LocalGameServices.h"
#include "engine/store/PlayerStore.h"
#include "engine/ui/Button.h"
#include "game/services/GameServiceIds.h"
#include "game/services/SocialPlatformManager.h"
#include "game/shed/LeaderboardsInteractable.h"
#include "game/ui/common/GameServicesScreen.h"
#include "tests/game/shed/ShedFixture.h"
#include "tests/support/TempDirectory.h"

namespace shed_test {
namespace {

using game::GameServiceIds;
using game::GameServicesScreen;

// The shed with the start-up scene's services manager signed in to the local platform.
class ShedServicesTest : public ShedFixture {
 protected:
  void BeforeLoad() override {
    // The local platform keeps its state in the store's file: a store in memory cannot sign in.
    engine::PlayerStore::Open(storeDirectory.Path());
    engine::LocalGameServices::SetActive(std::make_shared<engine::LocalGameServices>(engine::PlayerStore::Shared()));
    Create("Services").AddComponent<game::SocialPlatformManager>();
  }
  void SetUp() override {
    ShedFixture::SetUp();
    if (HasFatalFailure()) return;
    Frames(30);  // signed in, the fade from black over
    platform = engine::LocalGameServices::Active();
    ASSERT_NE(platform, nullptr);
    ASSERT_TRUE(platform->IsSignedIn());
    board = &Get<game::LeaderboardsInteractable>("/Leaderboard");
    screen = &Get<GameServicesScreen>("/GameServicesScreen");
  }
  void TearDown() override {
    ShedFixture::TearDown();
    engine::LocalGameServices::SetActive(nullptr);
  }

  testing_support::TempDirectory storeDirectory;
  engine::LocalGameServices* platform = nullptr;
  game::LeaderboardsInteractable* board = nullptr;
  GameServicesScreen* screen = nullptr;
};

// The board is how a player reaches the platform's lists in the shed: it must show them, not only log, and
// the achievements are one button away.
TEST_F(ShedServicesTest, TheBoardShowsEveryLeaderboardAndTheSwitchTurnsToTheAchievements) {
  platform->UnlockAchievement(GameServiceIds::achievement_wings_tier_2);
  EXPECT_FALSE(screen->IsShown());
  Tap(*board);
  ASSERT_TRUE(screen->IsShown());
  EXPECT_EQ(screen->ShownKind(), GameServicesScreen::Kind::Leaderboards);
  EXPECT_EQ(screen->Rows().size(), GameServiceIds::LEADERBOARDS.size());

  screen->switchButton->onClick.Invoke();
  EXPECT_EQ(screen->ShownKind(), GameServicesScreen::Kind::Achievements);
  EXPECT_EQ(screen->Rows().size(), GameServiceIds::ACHIEVEMENTS.size());
  screen->switchButton->onClick.Invoke();
  EXPECT_EQ(screen->ShownKind(), GameServicesScreen::Kind::Leaderboards);

  screen->closeButton->onClick.Invoke();
  EXPECT_FALSE(screen->IsShown());
}

}  // namespace
}  // namespace shed_test
