/*
 * Collects the clips that still lack samples into jobs, renders each through the worker tasks and
 * stores the result back in its clip. The constructor copies the render inputs and sorts the jobs,
 * Pump starts them in that order, and each completion fills the clip and marks its job finished
 * for Done. Completions run as the main-thread queue is drained, so a caller alternates Pump and
 * Drain until Done, as RunToEnd does. A job's progress is atomic because a render may update it on
 * a worker while Progress reads it.
 */
#include "engine/audio/ClipSynthesis.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/MusicScore.h"
#include "engine/audio/MusicSynth.h"
#include "engine/audio/SoundRecipe.h"
#include "engine/audio/SoundSynth.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/WorkerTasks.h"
#include "engine/reflect/AssetRegistry.h"

namespace engine {
namespace {
// A note costs about as much as this many seconds of an effect: a score's weight in the progress.
constexpr float NOTE_WEIGHT = 0.05f;
// While waiting for the workers, the main thread looks again this often.
constexpr auto POLL_INTERVAL = std::chrono::milliseconds(2);

struct Rendered {
  int channels = 1;
  int frequency = 0;
  std::vector<int16_t> samples;
};
}  // namespace

struct ClipSynthesis::Job {
  Ref<AudioClip> clip;
  std::function<Rendered(std::atomic<float>&)> render;
  float weight = 1.0f;
  std::atomic<float> progress{0.0f};
  // A plain bool is enough: the completion sets it, and Pump and Done read it, all on the main
  // thread.
  bool finished = false;
};

ClipSynthesis::ClipSynthesis(const AssetRegistry& registry) {
  for (SoundRecipe* recipe : registry.All<SoundRecipe>()) {
    if (recipe->HasSamples()) continue;
    auto job = std::make_shared<Job>();
    job->clip = recipe;
    job->weight = recipe->duration;
    // The recipe is sliced to its SoundDefinition and held by value, so the worker never reads the
    // live clip. The progress argument goes unused, so a sound jumps from 0 to 1 on completion.
    job->render = [definition = static_cast<SoundDefinition>(*recipe)](std::atomic<float>&) {
      return Rendered{1, definition.sampleRate, SoundSynth::ToPcm(SoundSynth::Render(definition))};
    };
    jobs.push_back(std::move(job));
  }
  for (MusicScore* score : registry.All<MusicScore>()) {
    if (score->HasSamples()) continue;
    auto job = std::make_shared<Job>();
    job->clip = score;
    // A 60 second piece with 400 notes weighs 60 + 0.05 * 400 = 80.
    job->weight = static_cast<float>(score->PieceLength()) + NOTE_WEIGHT * static_cast<float>(score->Notes().size());
    job->render = [input = score->RenderInput()](std::atomic<float>& progress) {
      return Rendered{input.definition.channels, input.definition.sampleRate, MusicSynth::Render(input, &progress)};
    };
    jobs.push_back(std::move(job));
  }
  // The longest first, so the workers finish together.
  std::stable_sort(jobs.begin(), jobs.end(), [](const auto& a, const auto& b) { return a->weight > b->weight; });
}

ClipSynthesis::~ClipSynthesis() = default;

// Both lambdas share ownership of the job, so it outlives the ClipSynthesis if that is destroyed
// during a render.
void ClipSynthesis::Start(const std::shared_ptr<Job>& held, WorkerTasks& tasks) {
  tasks.Run<Rendered>([held] { return held->render(held->progress); },
                      [held](Rendered rendered) {
                        held->progress.store(1.0f);
                        // Set before the clip is looked up: a clip that has gone away must still
                        // count as finished, or RunToEnd would loop forever.
                        held->finished = true;
                        AudioClip* clip = held->clip.Get();
                        if (!clip) return;
                        clip->SetSamples(rendered.channels, rendered.frequency, std::move(rendered.samples));
                        if (AudioSystem* system = AudioSystem::Current()) system->Preload(*clip);
                      });
}

void ClipSynthesis::Pump(WorkerTasks& tasks) {
  const bool inline_ = tasks.ThreadCount() == 0;
  while (started < jobs.size()) {
    // Inline, one clip per call, and only once the last one's completion has run.
    if (inline_ && started > 0 && !jobs[started - 1]->finished) return;
    Start(jobs[started++], tasks);
    if (inline_) return;
  }
}

float ClipSynthesis::Progress() const {
  float total = 0.0f;
  float done = 0.0f;
  for (const auto& job : jobs) {
    total += job->weight;
    done += job->weight * job->progress.load();
  }
  // With no jobs the total is 0, which counts as complete and avoids dividing by zero.
  return total > 0.0f ? done / total : 1.0f;
}

bool ClipSynthesis::Done() const {
  for (const auto& job : jobs)
    if (!job->finished) return false;
  return true;
}

void ClipSynthesis::RunToEnd(const AssetRegistry& registry, WorkerTasks& tasks) {
  ClipSynthesis synthesis(registry);
  while (!synthesis.Done()) {
    synthesis.Pump(tasks);
    if (MainThreadQueue::Drain() == 0 && !synthesis.Done()) std::this_thread::sleep_for(POLL_INTERVAL);
  }
}

}  // namespace engine
