#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include <fmt/format.h>

#include "engine/services/LocalGameServices.h"
#include "game/core/Constants.h"
#include "game/progress/PrefsManager.h"
#include "game/services/GameServiceIds.h"
#include "game/services/SocialPlatformManager.h"
#include "tests/game/rider/RiderFixture.h"

namespace rider_test {
namespace {

class CrashDamageTest : public RiderFixture {
 protected:
  void SetUp() override {
    RiderFixture::SetUp();
    if (HasFatalFailure()) return;
    Create("SocialPlatformManager").AddComponent<game::SocialPlatformManager>();
    Frames(2);
    ASSERT_TRUE(game::SocialPlatformManager::Instance()->IsAuthenticated());
  }
  void TearDown() override {
    RiderFixture::TearDown();
    engine::LocalGameServices::SetActive(nullptr);
  }
  static float StoredBest() { return game::PrefsManager::GetFloat(game::Constants::KEY_BEST_PAIN_INDEX); }
  bool Posted(std::int64_t score) const {
    return log.Contains(engine::LogLevel::Message, fmt::format("Score {} was set to leaderboard {}!", score,
                                                               game::GameServiceIds::leaderboard_best_pain_index));
  }
};

TEST_F(CrashDamageTest, APainIndexAddsTheKineticEnergiesAndWeighsTheImpulsesAndVelocities) {
  damage->AddDamage(2.0f, 0.5f, 10.0f);
  damage->AddDamage(1.0f, 0.25f, 20.0f);
  EXPECT_FLOAT_EQ(damage->PainIdex(), 3.0f + 50.0f * 0.75f + 0.1f * 30.0f);
  damage->Reset();
  EXPECT_EQ(damage->PainIdex(), 0.0f);
}

// A crash reset before the rider gets up is never saved. One that ends with the get-up scores a pain index
// in a sane range from every ragdoll contact, stores it as the new best and posts it; the record flag lasts
// until the next reset, long after the crashed screen has come up.
TEST_F(CrashDamageTest, AScriptedCrashIsScoredSavedAsTheBestAndPostedAtTheGetUp) {
  CrashAt(14.0f);
  for (int step = 0; step < MAX_SETTLE_STEPS && damage->PainIdex() == 0.0f; ++step) Steps(1);
  EXPECT_GT(damage->PainIdex(), 0.0f);
  ASSERT_EQ(getUps, 0);
  bike->ResetBicycle();
  EXPECT_EQ(damage->PainIdex(), 0.0f);
  EXPECT_EQ(StoredBest(), 0.0f);
  EXPECT_FALSE(damage->NewRecord());

  Frames(10);
  CrashAt(14.0f);
  StepsUntilGetUp();
  ASSERT_EQ(getUps, 1);
  const float pain = damage->PainIdex();
  EXPECT_GT(damage->CrashDamage(), 0.0f);
  EXPECT_GT(damage->Impulse(), 0.0f);
  EXPECT_GT(damage->Force(), 0.0f);
  // A readable score: an ordinary fall at this speed reads in the hundreds, not in six digits.
  EXPECT_GT(pain, 10.0f);
  EXPECT_LT(pain, 5e3f);
  EXPECT_EQ(StoredBest(), pain);
  EXPECT_EQ(damage->BestPainIndex(), pain);
  EXPECT_TRUE(damage->NewRecord());
  // The ragdoll's colliders went off with the get-up: the sum stays as it was saved.
  Frames(45);
  EXPECT_EQ(damage->PainIdex(), pain);
  EXPECT_TRUE(damage->NewRecord());
  const auto score = static_cast<std::int64_t>(pain * 100.0f);
  EXPECT_TRUE(Posted(score));
  const auto board =
      game::SocialPlatformManager::ActivatePlatform().Leaderboard(game::GameServiceIds::leaderboard_best_pain_index);
  ASSERT_TRUE(board.has_value());
  EXPECT_EQ(board->bestScore, score);

  bike->ResetBicycle();
  EXPECT_FALSE(damage->NewRecord());
  EXPECT_EQ(damage->PainIdex(), 0.0f);
  EXPECT_EQ(damage->BestPainIndex(), pain);
}

// Only a pain index above the best is a record; every one is posted.
TEST_F(CrashDamageTest, OnlyAPainIndexAboveTheBestIsARecordButEveryOneIsPosted) {
  struct Crash {
    float crashDamage, impulse, force;
    bool record;
    float best;  // stored afterwards
  };
  const Crash crashes[] = {
      {1.0f, 0.0625f, 8.0f, true, 1.0f + 3.125f + 0.8f},   // nothing stored yet: any pain is a record
      {1.0f, 0.0625f, 8.0f, false, 1.0f + 3.125f + 0.8f},  // the same again: equal is no record
      {0.5f, 0.0f, 0.0f, false, 1.0f + 3.125f + 0.8f},
      {2.0f, 0.125f, 4.0f, true, 2.0f + 6.25f + 0.4f},
  };
  for (const Crash& crash : crashes) {
    SCOPED_TRACE(crash.crashDamage + 50.0f * crash.impulse + 0.1f * crash.force);
    log.Clear();
    bike->ResetBicycle();
    damage->AddDamage(crash.crashDamage, crash.impulse, crash.force);
    const float pain = damage->PainIdex();
    riderComponent->onRiderGetUp.Invoke();
    EXPECT_EQ(damage->NewRecord(), crash.record);
    EXPECT_FLOAT_EQ(StoredBest(), crash.best);
    EXPECT_FLOAT_EQ(damage->BestPainIndex(), crash.best);
    Frames(1);
    EXPECT_TRUE(Posted(static_cast<std::int64_t>(pain * 100.0f)));
  }
}

// A runaway pain index (an exploding simulation) is posted as the largest score rather than overflowing the
// conversion to the platform's 64-bit score.
TEST_F(CrashDamageTest, ARunawayPainIndexIsPostedAsTheLargestScore) {
  damage->AddDamage(1e30f, 0.0f, 0.0f);
  riderComponent->onRiderGetUp.Invoke();
  Frames(1);
  EXPECT_TRUE(damage->NewRecord());
  EXPECT_TRUE(Posted(9200000000000000000LL));
}

}  // namespace
}  // namespace rider_test
