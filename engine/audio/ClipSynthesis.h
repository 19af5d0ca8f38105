#pragma once
#include <atomic>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class AssetRegistry;
class AudioClip;
class WorkerTasks;

// Turns the loaded sound recipes and music scores into samples on the worker tasks: each clip renders from a
// copy of its recipe, and its samples are handed to the clip (and, with an audio system, to the device) on the
// main thread as the completions come in. With threads every clip starts at once; where the tasks run inline
// (the web build) Pump starts one clip per call, so a loading bar drawn between calls still moves.
class ClipSynthesis {
 public:
  // Every recipe and score in the registry that has no samples yet.
  explicit ClipSynthesis(const AssetRegistry& registry);
  ~ClipSynthesis();
  ClipSynthesis(const ClipSynthesis&) = delete;
  ClipSynthesis& operator=(const ClipSynthesis&) = delete;

  // Starts what may start now; call again (with the main-thread queue drained between calls) until Done.
  void Pump(WorkerTasks& tasks);
  // 0 to 1, each clip weighted by the work it takes.
  float Progress() const;
  bool Done() const;
  size_t ClipCount() const { return jobs.size(); }

  // Renders everything and waits for it (headless runs, tests): the main-thread queue is drained here.
  static void RunToEnd(const AssetRegistry& registry, WorkerTasks& tasks);

 private:
  struct Job;
  static void Start(const std::shared_ptr<Job>& job, WorkerTasks& tasks);

  std::vector<std::shared_ptr<Job>> jobs;
  size_t started = 0;
};

}  // namespace engine
