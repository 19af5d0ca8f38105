// Costs of the frame loop's inner work: the Update pass over many behaviours, and resuming routines.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace {

class Counter : public engine::Behaviour {
 public:
  void Update() override { ++updates; }
  int updates = 0;
};

// One Update pass over N behaviours spread over objects of ten components each; reported per call.
void BM_UpdateDispatch(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  engine::Engine engine;
  engine::Scene& scene = engine.Scenes().ActiveScene();
  for (int i = 0; i < count / 10; ++i) {
    engine::SceneObject& object = scene.CreateObject("Object");
    for (int c = 0; c < 10; ++c) object.AddComponent<Counter>();
  }
  engine.Behaviours().RunStarts();
  for (auto _ : state) {
    engine.Behaviours().RunPass(engine::Behaviour::UPDATE_PASS,
                                [](engine::Behaviour& behaviour) { behaviour.Update(); });
  }
  state.SetItemsProcessed(state.iterations() * count);
  state.counters["ns_per_call"] = benchmark::Counter(static_cast<double>(state.iterations()) * count,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UpdateDispatch)->Arg(10000);

class Waiter : public engine::Behaviour {};

engine::Routine EveryFrame(long& resumes) {
  for (;;) {
    co_await engine::NextFrame{};
    ++resumes;
  }
}

// Resuming routines that each wait for the next frame; reported per resume.
void BM_RoutineResumePerFrame(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  engine::Engine engine;
  engine::SceneObject& object = engine.Scenes().ActiveScene().CreateObject("Host");
  auto& host = object.AddComponent<Waiter>();
  long resumes = 0;
  for (int i = 0; i < count; ++i) host.StartRoutine(EveryFrame(resumes));
  uint64_t frame = 1;
  for (auto _ : state) {
    engine.Routines().ResumeFrame(++frame, 0.0f, 0.0f);
  }
  benchmark::DoNotOptimize(resumes);
  state.SetItemsProcessed(state.iterations() * count);
  state.counters["ns_per_resume"] = benchmark::Counter(static_cast<double>(state.iterations()) * count,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RoutineResumePerFrame)->Arg(1000);

// A whole headless frame of an engine with 1,000 behaviours and no systems.
void BM_HeadlessFrame(benchmark::State& state) {
  engine::Engine engine;
  engine::Scene& scene = engine.Scenes().ActiveScene();
  for (int i = 0; i < 100; ++i) {
    engine::SceneObject& object = scene.CreateObject("Object");
    for (int c = 0; c < 10; ++c) object.AddComponent<Counter>();
  }
  for (auto _ : state) engine.RunFrame(1.0f / 30.0f);
}
BENCHMARK(BM_HeadlessFrame);

}  // namespace
