/*
 * Checks where the minimap puts its markers, what its distance labels say and which goal it picks.
 * The first two tests pin the static placement and formatting functions to fixed numbers. The
 * scene tests then use those same functions to work out what a frame should have written into the
 * objects on the strip, so they prove the wiring rather than the arithmetic. In the goal test the
 * unlocks change first, a frame shows that the old goal holds, and a bicycle reset followed by
 * another frame brings in the new one.
 */
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/bicycle/SO_BicycleComponentsCatalog.h"
#include "game/core/Constants.h"
#include "game/progress/DataManager.h"
#include "game/progress/PrefsManager.h"
#include "game/progress/SO_ComponentUnlockingData.h"
#include "game/ui/gameplay/MinimapController.h"
#include "tests/game/ui/gameplay/GameplayFixture.h"

namespace gameplay_test {
namespace {

using game::MinimapController;

constexpr const char* MAP = "Safe/Minimap/";

// On a strip 1000 long the window covers 1000 m, starting at 0 until d passes 500 m and at d - 500
// after that. A mark's place is its distance from that start, held within 0 to 1000, less half the
// strip. For d = 600 and a mark at 1000 m the start is 100, which gives 900 - 500 = 400. The
// triangle stays in the middle from 500 m on but isn't held at the left end, so d = -50 gives
// -550.
TEST(MinimapPlacementTest, MarkersSitOnTheWindowOfTheFlight) {
  struct Case {
    float d;
    float mark;
    // Places are measured from the strip's middle, so the ends are at -500 and 500 here.
    float triangleX;
    float markX;
  } cases[] = {
      {-50.0f, 300.0f, -550.0f, -200.0f},  // behind the last contact: left of the strip's start, no lower limit
      {0.0f, 300.0f, -500.0f, -200.0f},   {500.0f, 300.0f, 0.0f, -200.0f},  // the middle; the mark still at b / 1000
      {800.0f, 300.0f, 0.0f, -500.0f},   // the window slides: the mark reaches the left end
      {1200.0f, 300.0f, 0.0f, -500.0f},  // passed by more than 500 m, it sticks there
      {600.0f, 1000.0f, 0.0f, 400.0f},    {100.0f, 2500.0f, -400.0f, 500.0f},  // far ahead: the right end
      {100.0f, 0.0f, -400.0f, -500.0f},                                        // no best distance
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "d " << c.d << ", mark " << c.mark);
    EXPECT_FLOAT_EQ(MinimapController::TriangleX(c.d, 1000.0f), c.triangleX);
    EXPECT_FLOAT_EQ(MinimapController::MarkerX(c.mark, c.d, 1000.0f), c.markX);
    // The strip's length scales every place.
    EXPECT_FLOAT_EQ(MinimapController::MarkerX(c.mark, c.d, 500.0f), c.markX / 2.0f);
  }
}

// The two labels treat zero differently: a flight of 0 m prints as 0.00m, while a missing distance
// of 0 m leaves the label empty. Both go empty below zero.
TEST(MinimapPlacementTest, LabelsShowOnlyDistancesFlownAndStillMissing) {
  EXPECT_EQ(MinimapController::FormatFlightDistance(123.456f), "123.46m");
  EXPECT_EQ(MinimapController::FormatFlightDistance(0.0f), "0.00m");
  EXPECT_EQ(MinimapController::FormatFlightDistance(-0.01f), "");
  EXPECT_EQ(MinimapController::FormatMissingDistance(20.0f), "20.00m");
  EXPECT_EQ(MinimapController::FormatMissingDistance(0.0f), "");
  EXPECT_EQ(MinimapController::FormatMissingDistance(-5.0f), "");
}

class MinimapControllerTest : public GameplayFixture {
 protected:
  void SetUp() override {
    GameplayFixture::SetUp();
    // After a fatal failure in the base there may be no screen to search, so the lookup below must
    // not run.
    if (HasFatalFailure()) return;
    minimap = &Get<MinimapController>("Safe/Minimap");
  }
  // In the goal test's table an index of 1 counts as having the T2 part of that kind, and 0 leaves
  // it locked. The goal takes no notice until the next reset.
  void SetUnlocked(int propeller, int chain, int wings) {
    game::DataManager* data = game::DataManager::Instance();
    data->SetUnlockedPropellerIndex(propeller);
    data->SetUnlockedChainIndex(chain);
    data->SetUnlockedWingsIndex(wings);
  }
  // Local to the parent, so a child of PathLine can be compared directly with TriangleX and
  // MarkerX.
  float X(const char* path) const { return Object(std::string(MAP) + path).GetTransform().LocalPosition().x; }

  MinimapController* minimap = nullptr;
};

TEST_F(MinimapControllerTest, TheGoalIsTheNearestLockedComponentOrTheFinalDistanceChosenAtEachReset) {
  // A table of its own, in no order, with two unlocks at one distance: the table's order decides between them.
  game::DataManager* data = game::DataManager::Instance();
  const auto component = [&](game::SO_BicycleComponent::Kind kind, const char* id) {
    return engine::Ref<game::SO_BicycleComponent>(data->ComponentsCatalog->Find(kind, id));
  };
  using Kind = game::SO_BicycleComponent::Kind;
  game::SO_ComponentUnlockingData table;
  table.data = {{component(Kind::Wings, "WingsT2"), 300.0f},
                {component(Kind::Chain, "ChainT2"), 100.0f},
                {component(Kind::Propeller, "PropellerT2"), 100.0f},
                {component(Kind::Chain, "ChainT3"), 500.0f}};
  // An id that the catalog can't resolve would leave an entry without a component, so this stops
  // the test before a case relies on it.
  for (const auto& entry : table.data) ASSERT_NE(entry.Component(), nullptr);
  data->ComponentUnlockingData = &table;
  // Once everything is unlocked this becomes the goal. It has to be above zero because a goal of 0
  // means none, and the last two cases would otherwise look alike.
  const float completion = records->GetGameCompletedDistance();
  ASSERT_GT(completion, 0.0f);

  engine::Image& icon = Get<engine::Image>(std::string(MAP) + "PathLine/Goal/RewardIcon");
  engine::Text& missing = Get<engine::Text>(std::string(MAP) + "ComponentDistance");
  struct Case {
    const char* name;
    int propeller, chain, wings;
    bool completed;
    float goal;
    engine::Sprite* sprite;  // null: the badge instead of the component's picture
  } cases[] = {
      {"nothing unlocked: the first of the tie", 0, 0, 0, false, 100.0f, minimap->chainSpr.Get()},
      {"the chain unlocked: the other of the tie", 0, 1, 0, false, 100.0f, minimap->propellerSpr.Get()},
      {"both of the tie unlocked", 1, 1, 0, false, 300.0f, minimap->wingsSpr.Get()},
      {"everything", 3, 3, 3, false, completion, nullptr},
      {"everything, game completed", 3, 3, 3, true, 0.0f, nullptr},
  };
  // The goal standing after setup is the old value for the first case; from then on each case
  // hands its goal to the next, so their order matters.
  float previousGoal = minimap->unlockingComponentDist;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUnlocked(c.propeller, c.chain, c.wings);
    game::PrefsManager::SaveBool(game::Constants::KEY_GAME_COMPLETED, c.completed);
    // Not during a flight: only a reset picks the goal again.
    UiFrames(1);
    EXPECT_FLOAT_EQ(minimap->unlockingComponentDist, previousGoal);
    bike->ResetBicycle();
    // A marker text: the frame has to overwrite it when there is a goal and must leave it alone
    // when there is none.
    missing.SetText("untouched");
    UiFrames(1);
    previousGoal = c.goal;
    EXPECT_FLOAT_EQ(minimap->unlockingComponentDist, c.goal);
    EXPECT_EQ(Object(std::string(MAP) + "PathLine/Goal").ActiveSelf(), c.goal != 0.0f);
    const float d = records->CurrentAttemptDistance();
    if (c.goal == 0.0f) {
      EXPECT_EQ(missing.GetText(), "untouched");
      continue;
    }
    EXPECT_EQ(missing.GetText(), MinimapController::FormatMissingDistance(c.goal - d));
    // The badge and the component's picture exclude each other, so exactly one of them is active
    // while a goal exists.
    EXPECT_EQ(Object(std::string(MAP) + "PathLine/Goal/TolvaneBadge").ActiveSelf(), c.sprite == nullptr);
    EXPECT_EQ(icon.GetSceneObject().ActiveSelf(), c.sprite != nullptr);
    if (c.sprite) {
      EXPECT_EQ(icon.sprite.Get(), c.sprite);
    }
    EXPECT_FLOAT_EQ(X("PathLine/Goal"), MinimapController::MarkerX(c.goal, d, minimap->lineLenght));
  }
}

TEST_F(MinimapControllerTest, WithoutABestDistanceTheFlagIsHiddenAndTheBicycleMarkerFollowsTheFlight) {
  EXPECT_FALSE(Object(std::string(MAP) + "PathLine/RecordFlag").ActiveSelf());
  // The strip spans its share of the screen's width, as laid out.
  EXPECT_FLOAT_EQ(minimap->lineLenght, Get<engine::RectTransform>(std::string(MAP) + "PathLine").Size().x);
  // With a length of zero every place would come out as 0 and the marker check below would prove
  // nothing.
  EXPECT_GT(minimap->lineLenght, 0.0f);
  const float d = records->CurrentAttemptDistance();
  EXPECT_FLOAT_EQ(X("PathLine/Bicycle"), MinimapController::TriangleX(d, minimap->lineLenght));
  EXPECT_EQ(Get<engine::Text>(std::string(MAP) + "FlightDistance").GetText(),
            MinimapController::FormatFlightDistance(d));
}

class MinimapWithRecordTest : public MinimapControllerTest {
 protected:
  // The record goes into the saved preferences, and the test never hands 250 m to the minimap
  // itself.
  void BeforeBuild() override { game::PrefsManager::SaveFloat(game::Constants::KEY_BEST_DISTANCE, 250.0f); }
};

TEST_F(MinimapWithRecordTest, TheBestDistanceIsAFlagOnTheStripThatStaysPutOnceTheAttemptEnds) {
  ASSERT_TRUE(Object(std::string(MAP) + "PathLine/RecordFlag").ActiveSelf());
  const float d = records->CurrentAttemptDistance();
  // While d is at most 500 m the window starts at 0, so the flag stands at (250 / 1000 - 0.5)
  // times the length, a quarter of the strip left of its middle.
  EXPECT_FLOAT_EQ(X("PathLine/RecordFlag"), MinimapController::MarkerX(250.0f, d, minimap->lineLenght));
  // Once the attempt has ended the markers stay where they are, whatever the strip's length does.
  bike->Crash();
  const float before = X("PathLine/RecordFlag");
  Layout(engine::Vector2(1024.0f, 768.0f));
  UiFrames(1);
  EXPECT_FLOAT_EQ(X("PathLine/RecordFlag"), before);
}

}  // namespace
}  // namespace gameplay_test
