#include "game/rider/CrashDamageManager.h"

#include <cmath>
#include <cstdint>

#include "engine/core/Log.h"
#include "engine/store/StoreTransaction.h"
#include "game/bicycle/Bicycle.h"
#include "game/core/Constants.h"
#include "game/progress/PrefsManager.h"
#include "game/rider/BicycleRider.h"
#include "game/services/GameServiceIds.h"
#include "game/services/SocialPlatformManager.h"

namespace game {
namespace {

// Hundredths, truncated toward zero; a runaway value saturates instead of overflowing the conversion.
std::int64_t LeaderboardScore(float painIndex, float scale) {
  // The product in single precision, as the game computes everything.
  const float product = painIndex * scale;
  const double score = std::trunc(static_cast<double>(product));
  if (std::isnan(score)) return 0;
  constexpr double LIMIT = 9.2e18;  // just inside the int64 range, exactly representable as a double
  if (score >= LIMIT) return static_cast<std::int64_t>(LIMIT);
  if (score <= -LIMIT) return -static_cast<std::int64_t>(LIMIT);
  return static_cast<std::int64_t>(score);
}

}  // namespace

void CrashDamageManager::Awake() {
  registered = InitInstance(false);
  if (!registered) return;
  bestPainIndex = PrefsManager::GetFloat(Constants::KEY_BEST_PAIN_INDEX);
}

void CrashDamageManager::Start() {
  if (!registered) return;
  const Bicycle* bike = Bicycle::Instance();
  BicycleRider* found = bike ? bike->Rider() : nullptr;
  if (!found) {
    engine::Log::Warning("CrashDamageManager finds no rider on the bicycle; crashes are not scored");
    return;
  }
  rider = found;
  getUpToken = found->onRiderGetUp.Subscribe([this] { OnRiderGetUp(); });
}

void CrashDamageManager::OnDestroy() {
  if (BicycleRider* live = rider.Get()) live->onRiderGetUp.Unsubscribe(getUpToken);
}

void CrashDamageManager::AddDamage(float addedCrashDamage, float addedImpulse, float addedForce) {
  crashDamage += addedCrashDamage;
  impulse += addedImpulse;
  force += addedForce;
}

void CrashDamageManager::Reset() {
  crashDamage = 0.0f;
  impulse = 0.0f;
  force = 0.0f;
  newRecord = false;
}

float CrashDamageManager::PainIdex() const { return crashDamage + IMPULSE_WEIGHT * impulse + FORCE_WEIGHT * force; }

void CrashDamageManager::OnRiderGetUp() { SavePainIndex(); }

void CrashDamageManager::SavePainIndex() {
  const float painIndex = PainIdex();
  // A crash's writes go out as one commit, as a landing's do; today the pain record is the only one.
  engine::StoreTransaction crashWrites;
  if (bestPainIndex < painIndex) {
    PrefsManager::SaveFloat(Constants::KEY_BEST_PAIN_INDEX, painIndex);
    bestPainIndex = painIndex;
    newRecord = true;
  }
  if (SocialPlatformManager* platform = SocialPlatformManager::Instance())
    platform->SetLeaderboardScore(GameServiceIds::leaderboard_best_pain_index,
                                  LeaderboardScore(painIndex, LEADERBOARD_SCALE));
}

}  // namespace game
