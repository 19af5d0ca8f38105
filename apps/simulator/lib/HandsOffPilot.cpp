/*
 * On each fixed step, switches the benchmark off if it is enabled and the bike's propeller is
 * locked in; before that it does nothing.
 */
#include "apps/simulator/lib/HandsOffPilot.h"

#include "game/bicycle/AI_FlightBenchmark.h"
#include "game/bicycle/Bicycle.h"

namespace pedalwing {

void HandsOffPilot::FixedUpdate() {
  const game::Bicycle* ridden = bike.Get();
  game::AI_FlightBenchmark* pilot = benchmark.Get();
  if (!ridden || !pilot || !pilot->Enabled() || !ridden->PropellerLockedIn) return;
  pilot->SetBenchmarkEnabled(false);
}

}  // namespace pedalwing
