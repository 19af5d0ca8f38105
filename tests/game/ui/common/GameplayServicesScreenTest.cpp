/*
 * Checks the game services screen on two levels: the text it makes of scores and dates, through
 * static calls that need no scene, and the whole screen built from its prefab. For the second, the
 * fixture opens a store, puts a local platform on it, signs in and only then creates the screen.
 * The tests ask the platform, not the screen, to show a list, and read the result from the
 * screen's rows or layout.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/anim/AnimationTypes.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Transform.h"
#include "engine/platform/PlatformTypes.h"
#include "engine/reflect/AssetRegistry.h"
#include "engine/reflect/Instantiate.h"
#include "engine/reflect/Prefab.h"
#include "engine/render/RenderTypes.h"
#include "engine/services/LocalGameServices.h"
#include "engine/store/PlayerStore.h"
#include "engine/text/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/ContentTypes.h"
#include "game/services/GameServiceIds.h"
#include "game/services/SocialPlatformManager.h"
#include "game/ui/common/GameServicesScreen.h"
#include "tests/game/bicycle/FlightFixture.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/TempDirectory.h"

namespace {

using game::GameServiceIds;
using game::GameServicesScreen;

// A score is a whole number whose unit depends on the board: 8765 hundredths of a metre read as
// 87.65m, 12500 milliseconds as 00:12.500 and 1234 hundredths as 12.34.
TEST(GameplayServicesScoreTest, ScoresShowInTheirBoardsUnits) {
  struct Case {
    const std::string& board;
    std::int64_t score;
    const char* shown;
  } cases[] = {{GameServiceIds::leaderboard_best_distance, 8765, "87.65m"},
               {GameServiceIds::leaderboard_best_time, 12500, "00:12.500"},
               {GameServiceIds::leaderboard_best_pain_index, 1234, "12.34"}};
  for (const Case& c : cases) EXPECT_EQ(GameServicesScreen::FormatScore(c.board, c.score), c.shown) << c.board;
  // An id that is none of the known boards falls back to the bare number, without scaling or unit.
  EXPECT_EQ(GameServicesScreen::FormatScore("some_other_board", 42), "42");
  // The input is Unix time in milliseconds: 1766448000000 / 86400000 is exactly 20445 days, so
  // midnight UTC. A conversion to local time west of Greenwich would give the 22nd.
  EXPECT_EQ(GameServicesScreen::FormatDate(1766448000000), "2025-12-23");
}

// The shipped screen over a signed-in local platform on a fresh store, in English.
class GameplayServicesScreenTest : public testing_support::HeadlessFixture {
 protected:
  // A fatal assertion in here makes GoogleTest skip the test body, so the tests can use platform
  // and screen without checking them for null. TearDown runs even then.
  void SetUp() override {
    engine::PlayerStore::Open(storeDirectory.Path());
    engine::RegisterRenderTypes();
    engine::RegisterPlatformTypes();
    engine::RegisterAnimationTypes();
    game::RegisterContentTypes();
    ASSERT_TRUE(registry.LoadDirectory(bicycle_test::ContentDirectory()).ok);
    localization.SetSystemLanguage("");
    ASSERT_TRUE(localization.LoadDirectory(bicycle_test::ContentDirectory() / "text").ok);
    // The tests compare English names and details, so the locale is fixed here and not left to the
    // machine's language.
    ASSERT_TRUE(localization.SetSelectedLocale("en"));
    // The service works on the store opened at the top of SetUp, so Open has to come first.
    engine::LocalGameServices::SetActive(std::make_shared<engine::LocalGameServices>(engine::PlayerStore::Shared()));
    platform = &game::SocialPlatformManager::ActivatePlatform();
    platform->SignIn([](bool, const std::string&) {});
    // No frame has run yet, so the queue is drained by hand before the sign-in is checked.
    engine::MainThreadQueue::Drain();
    ASSERT_TRUE(platform->IsSignedIn());
    const engine::Prefab* prefab = registry.Find<engine::Prefab>("prefabs/ui/GameServicesScreen");
    ASSERT_NE(prefab, nullptr);
    engine::SceneObject* object = engine::Instantiate(*prefab);
    ASSERT_NE(object, nullptr);
    screen = object->GetComponent<GameServicesScreen>();
    ASSERT_NE(screen, nullptr);
    StepFrames(1);
  }
  // The scene goes first, while the platform and the store it was built on are still in place; the
  // store closes last.
  void TearDown() override {
    HeadlessFixture::TearDown();
    engine::LocalGameServices::SetActive(nullptr);
    engine::MainThreadQueue::Discard();
    engine::PlayerStore::Close();
  }
  // Reads one text of a row by the name of its child object. A row index past the end throws from
  // at(), which fails the test.
  std::string RowText(size_t row, const char* label) const {
    engine::SceneObject* object = screen->Rows().at(row).Get();
    return object->GetTransform().Find(label)->GetSceneObject().GetComponent<engine::Text>()->GetText();
  }

  // Declared first, so it is destroyed after the other members of this fixture.
  testing_support::TempDirectory storeDirectory;
  engine::AssetRegistry registry;
  engine::Localization localization;
  engine::LocalGameServices* platform = nullptr;
  GameServicesScreen* screen = nullptr;
};

TEST_F(GameplayServicesScreenTest, TheAchievementsScreenListsEveryAchievementLockedOrUnlocked) {
  EXPECT_FALSE(screen->IsShown());
  platform->UnlockAchievement(GameServiceIds::achievement_wings_tier_2);
  ASSERT_TRUE(platform->ShowAchievementsScreen());
  ASSERT_TRUE(screen->IsShown());
  EXPECT_EQ(screen->ShownKind(), GameServicesScreen::Kind::Achievements);
  // The rows are there as soon as the call returns; no frame is run in between.
  ASSERT_EQ(screen->Rows().size(), GameServiceIds::ACHIEVEMENTS.size());
  // In the platform's order, by their names in the selected language.
  EXPECT_EQ(RowText(0, "Name"), "Three-blade propeller");
  EXPECT_EQ(RowText(0, "Detail"), "Locked");
  EXPECT_EQ(RowText(3, "Name"), "Long canvas wings");
  // The unlock time comes from the clock, so the expected date is taken from the platform's own
  // record.
  const std::int64_t at = platform->Achievement(GameServiceIds::achievement_wings_tier_2)->unlockedAtUnixMs;
  EXPECT_EQ(RowText(3, "Detail"), "Unlocked " + GameServicesScreen::FormatDate(at));

  // Shown again, the list is rebuilt, not appended to.
  ASSERT_TRUE(platform->ShowAchievementsScreen());
  StepFrames(1);
  EXPECT_EQ(screen->Rows().size(), GameServiceIds::ACHIEVEMENTS.size());
  screen->closeButton->onClick.Invoke();
  EXPECT_FALSE(screen->IsShown());
}

TEST_F(GameplayServicesScreenTest, TheLeaderboardsScreenShowsEachBestScoreOrOneBoard) {
  platform->PostScore(GameServiceIds::leaderboard_best_distance, 8765);
  platform->PostScore(GameServiceIds::leaderboard_best_pain_index, 1234);
  ASSERT_TRUE(platform->ShowLeaderboardsScreen());
  EXPECT_EQ(screen->ShownKind(), GameServicesScreen::Kind::Leaderboards);
  ASSERT_EQ(screen->Rows().size(), 3u);
  EXPECT_EQ(RowText(0, "Name"), "Best distance");
  EXPECT_EQ(RowText(0, "Detail"), "87.65m");
  // A board without a score keeps its row, so the pain index stays at row 2.
  EXPECT_EQ(RowText(1, "Detail"), "No score yet");
  EXPECT_EQ(RowText(2, "Detail"), "12.34");

  ASSERT_TRUE(platform->ShowLeaderboardsScreen(GameServiceIds::leaderboard_best_pain_index));
  ASSERT_EQ(screen->Rows().size(), 1u);
  EXPECT_EQ(RowText(0, "Name"), "Highest pain index");

  // Without its screen the platform says so instead of calling into a destroyed one.
  engine::Destroy(screen->GetSceneObject());
  // From here on the screen pointer must not be used.
  StepFrames(1);
  EXPECT_FALSE(platform->ShowLeaderboardsScreen());
}

// From 4:3 to 21:9 and in portrait the whole window, its list and its close button are on the screen.
TEST_F(GameplayServicesScreenTest, TheWindowFitsEveryAspectFromPortraitToUltraWide) {
  ASSERT_TRUE(platform->ShowAchievementsScreen());
  ASSERT_TRUE(screen->IsShown());
  engine::Canvas* canvas = screen->GetComponent<engine::Canvas>();
  ASSERT_NE(canvas, nullptr);
  for (const engine::Vector2& size :
       {engine::Vector2(1280, 720), engine::Vector2(1024, 768), engine::Vector2(2560, 1080),
        engine::Vector2(1080, 1920), engine::Vector2(1170, 2532)}) {
    SCOPED_TRACE(testing::Message() << size.x << " x " << size.y);
    // Lays the same canvas out again for the given size, so no window has to be resized.
    canvas->UpdateLayout(size);
    for (const char* path : {"Panel/Window", "Panel/Window/List", "Panel/Window/Close"}) {
      const engine::Transform* found = screen->GetTransform().Find(path);
      ASSERT_NE(found, nullptr) << path;
      const engine::UiRect rect = found->GetSceneObject().GetComponent<engine::RectTransform>()->ScreenRect();
      // Touching an edge still counts as fitting: at 1080 x 1920 a right edge of exactly 1080
      // passes.
      EXPECT_TRUE(rect.x >= 0.0f && rect.y >= 0.0f && rect.XMax() <= size.x && rect.YMax() <= size.y) << path;
    }
  }
}

}  // namespace
