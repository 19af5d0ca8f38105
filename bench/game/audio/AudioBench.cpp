// The flight's sound on the main thread, and the synthesis of every shipped sound and piece at start.
//
// BM_FlightMixFrame: one frame at 30 frames a second with every flight source playing audibly (music,
// ambience, wind, gravel, pedalling, propeller, and the crash and fall-off ringing): the gameplay manager's
// mix for the frame's physics steps and the audio system's update of the voices; with the loopback mix (what
// a recording does on the main thread) or without it (a sound device mixes on OpenAL's own thread).
// BM_SynthesiseShippedClips: every sound recipe and music score of the shipped content rendered, on the
// worker tasks as the game does it, or one after another on this thread.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/support/ShippedContent.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/ClipSynthesis.h"
#include "engine/audio/MusicScore.h"
#include "engine/audio/SoundRecipe.h"
#include "engine/core/Engine.h"
#include "engine/core/WorkerTasks.h"
#include "engine/reflect/Instantiate.h"
#include "engine/reflect/Prefab.h"
#include "game/audio/GameplayAudioManager.h"
#include "game/bicycle/Bicycle.h"
#include "game/bicycle/BicycleControls.h"

namespace {

constexpr int FRAME_RATE = 30;
constexpr float FRAME_SECONDS = 1.0f / FRAME_RATE;
// Physics steps in a frame of 1/30 s, on average.
constexpr double STEPS_PER_FRAME = 50.0 / FRAME_RATE;

void BM_FlightMixFrame(benchmark::State& state) {
  const bool loopbackMix = state.range(0) != 0;
  bench_support::ShippedContent content("pedalwing-audio-bench");
  if (!content.error.empty()) {
    state.SkipWithError(content.error.c_str());
    return;
  }
  engine::Engine engine;
  engine::AudioSettings settings;
  settings.output = engine::AudioOutput::Loopback;
  auto& audio = engine.AddSystem<engine::AudioSystem>(settings);
  engine::ClipSynthesis::RunToEnd(content.registry, engine.Tasks());
  game::Bicycle* bike = content.BuildBicycleOnFlatGround(engine);
  const auto* prefab = content.registry.Find<engine::Prefab>("prefabs/audio/GameplayAudio");
  engine::SceneObject* object = prefab ? engine::Instantiate(*prefab) : nullptr;
  auto* manager = object ? object->GetComponent<game::GameplayAudioManager>() : nullptr;
  if (!bike || !manager) {
    state.SkipWithError("the bicycle or the gameplay audio prefab is missing");
    return;
  }
  // Riding at speed, every loop audible, the one-shots ringing.
  bike->Controls()->SetGoForwardPressed(true);
  engine.RunFrames(90, FRAME_SECONDS);
  manager->PlayMusic();
  manager->PlayCrashSound();
  manager->PlayFallOffSound();
  std::vector<engine::AudioSource*> playing;
  for (engine::AudioSource* source : object->GetComponentsInChildren<engine::AudioSource>()) {
    if (!source->IsPlaying()) source->Play();
    playing.push_back(source);
  }
  std::vector<int16_t> mix(static_cast<size_t>(audio.Frequency() / FRAME_RATE) * 2);
  double steps = 0.0;
  for (auto _ : state) {
    for (steps += STEPS_PER_FRAME; steps >= 1.0; steps -= 1.0) manager->FixedUpdate();
    // The mix lowers what the standing scene does not play; the voices stay audible.
    for (engine::AudioSource* source : playing) source->volume = std::max(source->volume, 0.5f);
    audio.Update(FRAME_SECONDS);
    if (loopbackMix) audio.RenderLoopback(mix.data(), mix.size() / 2);
    benchmark::DoNotOptimize(mix.data());
    // The one-shots end after a second and a half; they start again so they are always in the frame.
    if (!manager->crashSource->IsPlaying()) manager->PlayCrashSound();
    if (!manager->fallOffSource->IsPlaying()) manager->PlayFallOffSound();
  }
  state.counters["sources"] = static_cast<double>(playing.size());
}
BENCHMARK(BM_FlightMixFrame)->Arg(1)->Arg(0)->ArgName("loopback_mix")->Unit(benchmark::kMicrosecond);

void BM_SynthesiseShippedClips(benchmark::State& state) {
  const bool workers = state.range(0) != 0;
  bench_support::ShippedContent content("pedalwing-audio-bench");
  if (!content.error.empty()) {
    state.SkipWithError(content.error.c_str());
    return;
  }
  engine::WorkerTasks tasks;
  const std::vector<engine::SoundRecipe*> recipes = content.registry.All<engine::SoundRecipe>();
  const std::vector<engine::MusicScore*> scores = content.registry.All<engine::MusicScore>();
  for (auto _ : state) {
    state.PauseTiming();
    // Empty again, so every clip is rendered anew.
    for (engine::AudioClip* clip : recipes) clip->SetSamples(1, clip->Frequency(), {});
    for (engine::AudioClip* clip : scores) clip->SetSamples(2, clip->Frequency(), {});
    state.ResumeTiming();
    if (workers) {
      engine::ClipSynthesis::RunToEnd(content.registry, tasks);
    } else {
      for (engine::SoundRecipe* recipe : recipes) recipe->Synthesise();
      for (engine::MusicScore* score : scores) score->Synthesise();
    }
  }
  state.counters["clips"] = static_cast<double>(recipes.size() + scores.size());
  state.counters["threads"] = workers ? static_cast<double>(tasks.ThreadCount()) : 1.0;
}
BENCHMARK(BM_SynthesiseShippedClips)->Arg(1)->Arg(0)->ArgName("workers")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
