#pragma once
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/bicycle/Autopilot.h"

namespace game {

class Bicycle;
class Havrel;

// After the game-completing landing: rides the bicycle slowly up to the end-of-game aeroplane and stops it
// beside it, once. Short of the aeroplane it pedals while slower than the held speed and coasts when faster;
// from the stopping point on it lets go of the pedals and damps the bicycle's velocity every step.
class AI_GameEnd : public Autopilot {
 public:
  // Forward speed (m/s) held on the way to the aeroplane.
  static constexpr float HOLD_SPEED = 4.0f;
  // The bicycle stops once its x passes the aeroplane's x less this (m).
  static constexpr float STOP_DISTANCE = 3.0f;
  // The velocity is multiplied by this every physics step from the stopping point on.
  static constexpr float STOP_DAMPING = 0.95f;

  // Raised once, when the bicycle reaches the aeroplane.
  engine::Event<> onBicycleStopped;
  // The aeroplane to ride to; set by the landing set-up right after the autopilot is added.
  engine::Ref<Havrel> havrel;

  std::string TypeName() const override { return "AI_GameEnd"; }
  // Before the bicycle's physics reads the controls it writes.
  int ExecutionOrder() const override { return -35; }

  void Awake() override;
  void FixedUpdate() override;

  Bicycle* Bike() const { return bike.Get(); }
  bool StopTriggered() const { return stopTriggered; }

 private:
  void SetGoForward(bool value);

  engine::Ref<Bicycle> bike;
  bool stopTriggered = false;
};

}  // namespace game
