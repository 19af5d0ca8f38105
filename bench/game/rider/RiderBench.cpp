// The rider's own work in one frame of riding: the procedural pose (hip, neck, scarf), the limb solvers that
// keep the feet on the turning pedals and the hands on the handlebar, and the scarf's alignment after them,
// plus the rider's physics step.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bench/support/ShippedContent.h"
#include "engine/anim/LimbSolver.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "game/bicycle/Bicycle.h"
#include "game/bicycle/BicycleParts.h"
#include "game/bicycle/ChainWheel.h"
#include "game/bicycle/Pedal.h"
#include "game/rider/BicycleRider.h"

namespace {

// Degrees the cranks turn per frame: pedalling at about 60 turns a minute, 30 frames a second.
constexpr float CRANK_DEGREES_PER_FRAME = 12.0f;

// The bicycle and its rider from the shipped content, on flat ground, on a throw-away store.
class RiderScene {
 public:
  RiderScene() : content("pedalwing-rider-bench"), error(content.error) {
    if (!error.empty()) return;
    engine::Random::InitState(7);
    bike = content.BuildBicycleOnFlatGround(engine);
    rider = bike ? bike->Rider() : nullptr;
    if (!rider) error = "no rider on the bicycle";
  }

  bench_support::ShippedContent content;
  engine::Engine engine;
  std::string error;
  game::Bicycle* bike = nullptr;
  game::BicycleRider* rider = nullptr;
};

// One frame of riding: the cranks turn (moving the foot targets), then the rider's physics step, its frame
// update, every limb solver and its late update.
void BM_RiderFrame(benchmark::State& state) {
  RiderScene scene;
  if (!scene.error.empty()) {
    state.SkipWithError(scene.error.c_str());
    return;
  }
  game::BicycleRider& rider = *scene.rider;
  engine::Transform& cranks = scene.bike->Parts()->chainWheel->GetTransform();
  // The pedals keep their attitude to the frame (the foot targets ride on them); a few nanoseconds each.
  const std::vector<game::Pedal*> pedals = scene.bike->GetSceneObject().GetComponentsInChildren<game::Pedal>();
  float crank = 0.0f;
  int solved = 0;
  float worstError = 0.0f;
  for (auto _ : state) {
    crank += CRANK_DEGREES_PER_FRAME;
    cranks.SetLocalEulerAngles(engine::Vector3(crank, 0.0f, 0.0f));
    for (game::Pedal* pedal : pedals) pedal->Update();
    rider.FixedUpdate();
    rider.Update();
    for (const engine::Ref<engine::LimbSolver>& solver : rider.LimbSolvers()) {
      if (solver->Solve()) ++solved;
      worstError = std::max(worstError, solver->LastError());
    }
    rider.LateUpdate();
    benchmark::DoNotOptimize(rider.Lean());
  }
  // Solves that ran per frame, and the worst distance (m) a limb's tip stayed from its target.
  state.counters["solves"] = benchmark::Counter(solved, benchmark::Counter::kAvgIterations);
  state.counters["worstError"] = worstError;
}
BENCHMARK(BM_RiderFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
