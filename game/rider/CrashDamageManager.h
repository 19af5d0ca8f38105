#pragma once
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/core/Singleton.h"

namespace game {

class BicycleRider;

// Scores a crash by its pain index: the rider's ragdoll contacts add up while it tumbles, and when the rider
// gets up the result is compared with the best ever reached, stored when it beats it, and posted to the
// leaderboard. The bicycle's reset clears the sums for the next attempt. One per scene.
class CrashDamageManager : public Singleton<CrashDamageManager> {
 public:
  // Weights of the summed impulses and relative velocities in the pain index.
  static constexpr float IMPULSE_WEIGHT = 50.0f;
  static constexpr float FORCE_WEIGHT = 0.1f;
  // The leaderboard takes the pain index in hundredths.
  static constexpr float LEADERBOARD_SCALE = 100.0f;

  std::string TypeName() const override { return "CrashDamageManager"; }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void AddDamage(float crashDamage, float impulse, float force);
  // Clears the sums and the record flag; the best stays.
  void Reset();

  float PainIdex() const;
  // From the saving of a pain index that beat the best until the next reset.
  bool NewRecord() const { return newRecord; }
  float BestPainIndex() const { return bestPainIndex; }
  float CrashDamage() const { return crashDamage; }
  float Impulse() const { return impulse; }
  float Force() const { return force; }

 private:
  void OnRiderGetUp();
  void SavePainIndex();

  bool newRecord = false;
  float bestPainIndex = 0.0f;
  float crashDamage = 0.0f;
  float impulse = 0.0f;
  float force = 0.0f;
  bool registered = false;
  engine::Ref<BicycleRider> rider;
  engine::Event<>::Token getUpToken = 0;
};

}  // namespace game
