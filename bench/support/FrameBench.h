#pragma once
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderSystem.h"

namespace bench_support {

// What the renderer submitted over a ride, summed frame by frame.
struct DrawTotals {
  double drawCalls = 0, instanced = 0, instances = 0, visible = 0, shadowDraws = 0, uploads = 0;

  void Add(const engine::RenderStats& stats);
};

// Per-frame figures of one ride down a frame benchmark's course.
struct FrameRide {
  std::vector<double> cpuMs;
  DrawTotals draws;
};

// The scene frame benchmarks over a GL context: their window, replays and the figures they report.
class FrameBench {
 public:
  // PEDALWING_BENCH_FRAMES when set (the smoke test uses a handful), otherwise the whole course.
  static int FrameLimit(int wholeCourse);
  // CPU time of this thread: what the frame cost, without the time the machine gave to other work meanwhile.
  static double ThreadMilliseconds();
  static double Percentile(std::vector<double> values, double fraction);

  // The hidden window whose GL context every renderer of the benchmark uses; it must outlive them. The GL is
  // Mesa's with GALLIUM_NOOP set unless PEDALWING_BENCH_DRAW=1. Null, with the benchmark skipped, without one.
  static std::unique_ptr<engine::Window> OpenWindow(benchmark::State& state);

  // The renderer on the engine as the game sets it up (full screen size, 4x antialiasing, the built-in
  // shaders). Null, with error set, when the shaders do not build.
  static engine::RenderSystem* AddRenderer(engine::Engine& engine, std::string& error);

  // Runs the benchmark's iterations over the window, each `replays` rides of at most FrameLimit(wholeCourse)
  // frames; rideOnce(limit, ride, error) fills one. Empty, with the benchmark skipped, without a GL context or
  // once a ride fails.
  template <typename Ride, typename RideOnce>
  static std::vector<Ride> Replays(benchmark::State& state, int replays, int wholeCourse, RideOnce rideOnce) {
    const std::unique_ptr<engine::Window> window = OpenWindow(state);
    if (!window) return {};
    const int limit = FrameLimit(wholeCourse);
    std::vector<Ride> rides;
    std::string error;
    for (auto _ : state) {
      for (int replay = 0; replay < replays; ++replay) {
        rides.emplace_back();
        if (!rideOnce(limit, rides.back(), error)) {
          state.SkipWithError(error.c_str());
          return {};
        }
      }
    }
    return rides;
  }

  // Each frame's cost is its cheapest replay: the replays differ mostly by what else the machine did meanwhile.
  template <typename Ride>
  static std::vector<double> CheapestFrames(const std::vector<Ride>& rides) {
    std::vector<double> frameMs = rides.front().cpuMs;
    for (const Ride& ride : rides) {
      for (size_t i = 0; i < frameMs.size() && i < ride.cpuMs.size(); ++i) {
        frameMs[i] = std::min(frameMs[i], ride.cpuMs[i]);
      }
    }
    return frameMs;
  }

  // frames, the percentiles of the cheapest frames and of the first ride alone, its draws per frame, and the
  // label saying whether the GL drew.
  static void SetCounters(benchmark::State& state, const std::vector<double>& frameMs, const FrameRide& first);
};

}  // namespace bench_support
