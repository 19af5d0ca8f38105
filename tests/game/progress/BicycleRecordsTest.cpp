#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/services/LocalGameServices.h"
#include "engine/store/KeyValueStore.h"
#include "game/bicycle/SO_BicycleComponentsCatalog.h"
#include "game/core/Constants.h"
#include "game/progress/DataManager.h"
#include "game/progress/PrefsManager.h"
#include "game/progress/SO_ComponentUnlockingData.h"
#include "game/services/GameServiceIds.h"
#include "game/services/SocialPlatformManager.h"
#include "game/world/SO_LevelData.h"
#include "tests/game/bicycle/FlightFixture.h"

namespace records_test {
namespace {

using engine::Vector3;
using game::Constants;
using game::GameServiceIds;
using game::PrefsManager;

// The records of landings flown by moving the bicycle: it hovers (no gravity) from its take-off for a number
// of steps and is put down, rear wheel at a chosen distance, by the bicycle's own landing.
class BicycleRecordsTest : public bicycle_test::FlightFixture {
 protected:
  struct Landing {
    float time = 0.0f;
    float distance = 0.0f;
    Vector3 position{0.0f};
    bool record = false;
    game::SO_BicycleComponent* unlocked = nullptr;
    bool completed = false;
  };

  bool WithWorld() const override { return false; }
  void SetUp() override {
    FlightFixture::SetUp();
    Create("SocialPlatformManager").AddComponent<game::SocialPlatformManager>();
    Frames(2);
    ASSERT_TRUE(game::SocialPlatformManager::Instance()->IsAuthenticated());
    records->onAttemptLanded.Subscribe([this](float time, float distance, Vector3 position, bool record,
                                              game::SO_BicycleComponent* unlocked, bool completed) {
      landings.push_back({time, distance, position, record, unlocked, completed});
    });
  }
  void TearDown() override {
    FlightFixture::TearDown();
    engine::LocalGameServices::SetActive(nullptr);
  }

  // Takes off from the start, flies for airSteps (the first still counts as on the ground: the wheels learn of
  // the take-off at their next step), and lands with the rear wheel distance metres on.
  const Landing& Fly(int airSteps, float distance, bool propeller = true) {
    bike->ResetBicycle();
    body->SetUseGravity(true);
    Steps(40);
    EXPECT_TRUE(bike->IsOnGround());
    body->SetUseGravity(false);
    bike->GetTransform().SetPosition(Vector3(0.0f, 10.0f, 50.0f));
    body->SetVelocity(Vector3(0.0f));
    if (propeller) bike->TogglePropulsionMode(false);
    Steps(airSteps);
    PlaceRearWheel(records->LastContactPointDistance() + distance);
    // One more step in the air there, as a real landing comes at the end of one.
    body->SetVelocity(Vector3(0.0f));
    Steps(1);
    const size_t before = landings.size();
    bike->EndAttemptByLanding();
    EXPECT_EQ(landings.size(), before + 1);
    return landings.back();
  }
  // Moves the bicycle, ulp by ulp at the end, until its rear wheel stands exactly at x.
  void PlaceRearWheel(float x) {
    engine::Transform& transform = bike->GetTransform();
    const float offset = parts->rearWheel->GetTransform().Position().x - transform.Position().x;
    transform.SetPosition(Vector3(x - offset, 10.0f, 50.0f));
    for (int i = 0; i < 64 && parts->rearWheel->GetTransform().Position().x != x; ++i) {
      const float current = parts->rearWheel->GetTransform().Position().x;
      const Vector3 position = transform.Position();
      transform.SetPosition(Vector3(std::nextafter(position.x, current < x ? INFINITY : -INFINITY), 10.0f, 50.0f));
    }
  }
  std::vector<std::string> ScoreMessages() const {
    std::vector<std::string> scores;
    for (const std::string& text : log.Texts(engine::LogLevel::Message))
      if (text.rfind("Score ", 0) == 0) scores.push_back(text);
    return scores;
  }
  static std::string Score(std::int64_t value, const std::string& board) {
    return "Score " + std::to_string(value) + " was set to leaderboard " + board + "!";
  }
  game::SO_BicycleComponent* Component(const char* id) const {
    const auto* catalog =
        registry.Find<game::SO_BicycleComponentsCatalog>(game::FlightSceneBuilder::COMPONENTS_CATALOG);
    for (const auto kind : {game::SO_BicycleComponent::Kind::Propeller, game::SO_BicycleComponent::Kind::Wings,
                            game::SO_BicycleComponent::Kind::Chain})
      if (game::SO_BicycleComponent* found = catalog->Find(kind, id)) return found;
    return nullptr;
  }

  std::vector<Landing> landings;
};

TEST_F(BicycleRecordsTest, ANewBestIsSavedPostedAndMarkedAndATieIsNoRecord) {
  log.Clear();
  const Landing first = Fly(100, 120.0f);
  EXPECT_TRUE(first.record);
  EXPECT_EQ(first.distance, 120.0f);
  EXPECT_NEAR(first.time, 100 * 0.02f, 1e-4f);
  EXPECT_EQ(first.position, parts->rearWheel->GetTransform().Position());
  EXPECT_FALSE(first.completed);
  EXPECT_EQ(records->BestDistance(), 120.0f);
  EXPECT_EQ(PrefsManager::GetFloat(Constants::KEY_BEST_DISTANCE), 120.0f);
  EXPECT_EQ(PrefsManager::GetFloat(Constants::KEY_BEST_TIME), first.time);
  ASSERT_NE(records->FlagboyInstance(), nullptr);
  EXPECT_EQ(records->FlagboyInstance()->GetTransform().Position().x, first.position.x);
  // Milliseconds and centimetres, truncated; the best values on every landing.
  Frames(1);
  EXPECT_EQ(ScoreMessages(), (std::vector<std::string>{Score(static_cast<std::int64_t>(first.time * 1000.0f),
                                                             GameServiceIds::leaderboard_best_time),
                                                       Score(12000, GameServiceIds::leaderboard_best_distance)}));

  log.Clear();
  const Landing tie = Fly(50, 120.0f);
  EXPECT_FALSE(tie.record);
  EXPECT_EQ(records->FlagboyInstance(), nullptr) << "the reset took the last carrier away and a tie places none";
  EXPECT_EQ(records->BestTime(), first.time) << "a shorter flight keeps the best time";
  Frames(1);
  EXPECT_EQ(ScoreMessages()[1], Score(12000, GameServiceIds::leaderboard_best_distance));

  const Landing better = Fly(60, 150.5f);
  EXPECT_TRUE(better.record);
  EXPECT_EQ(PrefsManager::GetFloat(Constants::KEY_BEST_DISTANCE), 150.5f);
  EXPECT_NE(records->FlagboyInstance(), nullptr);
}

TEST_F(BicycleRecordsTest, ALandingUnlocksAtMostOneComponentTheCheapestItReached) {
  game::SO_ComponentUnlockingData unlocking;
  unlocking.data = {{Component("PropellerT2"), 100.0f},
                    {Component("WingsT2"), 100.0f},
                    {Component("ChainT2"), 40.0f},
                    {Component("PropellerT3"), 400.0f}};
  game::DataManager* data = game::DataManager::Instance();
  data->ComponentUnlockingData = &unlocking;
  engine::LocalGameServices& platform = game::SocialPlatformManager::ActivatePlatform();

  struct Step {
    float distance;
    const char* unlocked;  // null: nothing
  };
  // Distances in order first, then list order among equal distances; one a landing, and none without reaching.
  const Step steps[] = {{30.0f, nullptr},    {150.0f, "ChainT2"}, {150.0f, "PropellerT2"},
                        {100.0f, "WingsT2"}, {150.0f, nullptr},   {500.0f, "PropellerT3"}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.distance);
    const Landing landing = Fly(20, step.distance);
    if (!step.unlocked) {
      EXPECT_EQ(landing.unlocked, nullptr);
      continue;
    }
    ASSERT_NE(landing.unlocked, nullptr);
    EXPECT_EQ(landing.unlocked->id, step.unlocked);
    EXPECT_TRUE(data->IsComponentUnlocked(landing.unlocked));
    EXPECT_EQ(PrefsManager::GetString(Constants::KEY_COMPONENT_UNLOCKED), step.unlocked);
  }
  EXPECT_EQ(data->UnlockedPropellerIndex(), 2);
  EXPECT_EQ(data->UnlockedWingsIndex(), 1);
  EXPECT_EQ(data->UnlockedChainIndex(), 1);
  Frames(1);
  for (const std::string& id :
       {GameServiceIds::achievement_chain_wheel_tier_2, GameServiceIds::achievement_propeller_tier_2,
        GameServiceIds::achievement_wings_tier_2, GameServiceIds::achievement_propeller_tier_3})
    EXPECT_TRUE(platform.Achievement(id)->unlocked) << id;
  EXPECT_FALSE(platform.Achievement(GameServiceIds::achievement_chain_wheel_tier_3)->unlocked);
  data->ComponentUnlockingData = nullptr;
}

TEST_F(BicycleRecordsTest, TheRecordFlagStandsWhereTheFlightWouldTieTheRecordOnceThePropellerIsEngaged) {
  Fly(20, 300.0f);
  ASSERT_EQ(records->BestDistance(), 300.0f);
  for (const bool propeller : {false, true}) {
    SCOPED_TRACE(propeller);
    bike->ResetBicycle();
    Steps(40);
    const float takeOff = records->LastContactPointDistance();
    body->SetUseGravity(false);
    if (propeller) bike->TogglePropulsionMode(false);
    // Across the slope at 10 m a step: the flag appears at the first step past 250 m.
    for (float x = 0.0f; x < 280.0f && !records->FlagInstance(); x += 10.0f) {
      bike->GetTransform().SetPosition(Vector3(x, 10.0f, 50.0f));
      body->SetVelocity(Vector3(0.0f));
      Steps(1);
      if (propeller && !records->FlagInstance()) {
        EXPECT_LE(records->CurrentAttemptDistance(), 250.0f);
      }
    }
    if (!propeller) {
      EXPECT_EQ(records->FlagInstance(), nullptr);
      continue;
    }
    ASSERT_NE(records->FlagInstance(), nullptr);
    EXPECT_GT(records->CurrentAttemptDistance(), 250.0f);
    EXPECT_EQ(records->FlagInstance()->GetTransform().Position(), Vector3(takeOff + 300.0f, 0.0f, 50.0f));
    bike->ResetBicycle();
    EXPECT_EQ(records->FlagInstance(), nullptr);
  }
  body->SetUseGravity(true);
}

TEST_F(BicycleRecordsTest, TheFirstLandingPastTheCompletionDistanceCompletesTheGameWithoutAFlagCarrier) {
  const float completion = records->GetGameCompletedDistance();
  ASSERT_GT(completion, 0.0f);
  ASSERT_FALSE(PrefsManager::GetBool(Constants::KEY_GAME_COMPLETED));
  const Landing completing = Fly(30, completion + 10.0f);
  EXPECT_TRUE(completing.completed);
  EXPECT_TRUE(completing.record);
  EXPECT_EQ(records->FlagboyInstance(), nullptr);
  EXPECT_TRUE(PrefsManager::GetBool(Constants::KEY_GAME_COMPLETED));
  EXPECT_EQ(PrefsManager::GetInt(Constants::KEY_CUSTOMIZATION_SCARF), 1);
  EXPECT_FALSE(bike->CanCrash());
  Frames(1);
  EXPECT_TRUE(
      game::SocialPlatformManager::ActivatePlatform().Achievement(GameServiceIds::achievement_mr_tolvane)->unlocked);

  // Completed once: a longer landing is an ordinary record.
  const Landing later = Fly(30, completion + 50.0f);
  EXPECT_FALSE(later.completed);
  EXPECT_TRUE(later.record);
  EXPECT_NE(records->FlagboyInstance(), nullptr);
}

// A process killed at any step of a landing's way to the file (the store's fault hook sends the kill) leaves all
// of the landing's writes in the file or none of them: never a record without the part it unlocked.
TEST_F(BicycleRecordsTest, AKillAnywhereInALandingsWritesLeavesAllOfThemOrNone) {
  game::SO_ComponentUnlockingData unlocking;
  unlocking.data = {{Component("PropellerT2"), 100.0f}};
  game::DataManager::Instance()->ComponentUnlockingData = &unlocking;
  // A first landing that sets both records, completes the game and unlocks a part: every write a landing has.
  const float distance = std::max(records->GetGameCompletedDistance(), 100.0f) + 10.0f;
  const std::filesystem::path folder = storeDirectory.Path();
  const std::filesystem::path file = folder / engine::KeyValueStore::DEFAULT_FILE_NAME;
  const std::vector<std::string> landingKeys = {Constants::KEY_BEST_TIME,
                                                Constants::KEY_BEST_DISTANCE,
                                                Constants::KEY_GAME_COMPLETED,
                                                Constants::KEY_CUSTOMIZATION_SCARF,
                                                Constants::KEY_UNLOCKED_PROPELLER_INDEX,
                                                Constants::KEY_COMPONENT_UNLOCKED};
  // Children open the file themselves: a SQLite connection must not cross a fork.
  engine::PlayerStore::Use(std::make_shared<engine::KeyValueStore>());

  int killed = 0;
  bool completed = false;
  for (int killAt = 1; killAt <= 100 && !completed; ++killAt) {
    SCOPED_TRACE("killed at flush step " + std::to_string(killAt));
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file.string() + suffix);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      engine::KeyValueStore& store = engine::PlayerStore::Open(folder);
      int steps = 0;
      store.SetFlushHook([&](engine::FlushStep) {
        if (++steps == killAt) raise(SIGKILL);
      });
      Fly(30, distance);
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    completed = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    ASSERT_TRUE(completed || (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)) << status;
    killed += !completed;

    const engine::KeyValueStore stored(file);
    ASSERT_TRUE(stored.IsPersistent());
    ASSERT_FALSE(stored.MovedAsideFile());
    std::string held;
    for (const std::string& key : landingKeys) held += stored.HasKey(key) ? "1" : "0";
    if (!completed) {
      EXPECT_TRUE(held == std::string(landingKeys.size(), '0') || held == std::string(landingKeys.size(), '1'))
          << "keys held: " << held;
      continue;
    }
    EXPECT_EQ(held, std::string(landingKeys.size(), '1'));
    EXPECT_FLOAT_EQ(stored.GetFloat(Constants::KEY_BEST_DISTANCE), distance);
    EXPECT_EQ(stored.GetInt(Constants::KEY_UNLOCKED_PROPELLER_INDEX), 1);
    EXPECT_EQ(stored.GetString(Constants::KEY_COMPONENT_UNLOCKED), "PropellerT2");
  }
  EXPECT_TRUE(completed);
  // Kills before the landing, inside its one commit and none after: the landing's flush has its begin, one write
  // per key and its commit.
  EXPECT_GE(killed, static_cast<int>(landingKeys.size()) + 2);
  game::DataManager::Instance()->ComponentUnlockingData = nullptr;
}

}  // namespace
}  // namespace records_test
