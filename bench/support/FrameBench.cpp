/*
 * Supplies what the frame benchmarks share: a hidden window with a GL context, a renderer set up
 * on the engine, and the counters made from per-frame times. Replays opens the window and reads
 * the frame limit before it runs the rides; their cheapest frames and the first ride then go to
 * SetCounters. The process environment is shared state: OpenWindow may set GALLIUM_NOOP and
 * SetCounters reads it back for the label, so the window has to be opened first.
 */
#include "bench/support/FrameBench.h"

#include <cstdlib>
#include <ctime>

#include "engine/render/Screen.h"

namespace bench_support {

void DrawTotals::Add(const engine::RenderStats& stats) {
  drawCalls += stats.drawCalls;
  instanced += stats.instancedDrawCalls;
  instances += stats.instancesDrawn;
  visible += stats.renderersVisible;
  shadowDraws += stats.shadowDrawCalls;
  uploads += stats.meshUploads;
}

int FrameBench::FrameLimit(int wholeCourse) {
  const char* text = std::getenv("PEDALWING_BENCH_FRAMES");
  // atoi gives 0 for text that is not a number, so such a value, like zero or a negative one,
  // falls back to the whole course.
  const int limit = text ? std::atoi(text) : 0;
  return limit > 0 ? limit : wholeCourse;
}

double FrameBench::ThreadMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

double FrameBench::Percentile(std::vector<double> values, double fraction) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  // For 200 values a fraction of 0.99 picks index 198. A fraction of 1.0 would give 200, one past
  // the end, and the clamp turns that into the maximum.
  const size_t index = std::min(values.size() - 1, static_cast<size_t>(fraction * static_cast<double>(values.size())));
  return values[index];
}

std::unique_ptr<engine::Window> FrameBench::OpenWindow(benchmark::State& state) {
  const char* draw = std::getenv("PEDALWING_BENCH_DRAW");
  // Set before the window is created, because Mesa picks its driver while the context is being
  // made.
  if (!(draw && std::string(draw) == "1")) setenv("GALLIUM_NOOP", "1", 1);
  engine::WindowSettings settings;
  settings.hidden = true;
  std::string error;
  std::unique_ptr<engine::Window> window = engine::Window::Create(settings, error);
  if (!window) state.SkipWithError(("unavailable: no GL context: " + error).c_str());
  return window;
}

engine::RenderSystem* FrameBench::AddRenderer(engine::Engine& engine, std::string& error) {
  auto& renderer = engine.AddSystem<engine::RenderSystem>(std::string(PEDALWING_SOURCE_DIR) + "/content/shaders");
  renderer.SetScreenSize(engine::Screen::DEFAULT_WIDTH, engine::Screen::DEFAULT_HEIGHT);
  renderer.SetAntialiasingSamples(4);
  if (!renderer.LoadBuiltinShaders()) {
    error = "the built-in shaders did not build";
    return nullptr;
  }
  return &renderer;
}

void FrameBench::SetCounters(benchmark::State& state, const std::vector<double>& frameMs, const FrameRide& first) {
  // CheapestFrames keeps the length of the first ride, so for its result this count also fits the
  // totals in first.draws.
  const double frames = static_cast<double>(frameMs.size());
  const double p50 = Percentile(frameMs, 0.50);
  const double p99 = Percentile(frameMs, 0.99);
  state.counters["frames"] = frames;
  state.counters["p50_ms"] = p50;
  state.counters["p99_ms"] = p99;
  state.counters["p99_over_p50"] = p50 > 0 ? p99 / p50 : 0.0;
  state.counters["max_ms"] = Percentile(frameMs, 1.0);
  state.counters["one_ride_p50_ms"] = Percentile(first.cpuMs, 0.50);
  state.counters["one_ride_p99_ms"] = Percentile(first.cpuMs, 0.99);
  state.counters["draw_calls"] = first.draws.drawCalls / frames;
  state.counters["instanced_draws"] = first.draws.instanced / frames;
  state.counters["shadow_draws"] = first.draws.shadowDraws / frames;
  state.counters["objects_drawn"] = first.draws.visible / frames;
  state.SetLabel(std::getenv("GALLIUM_NOOP") ? "GL front end only (GALLIUM_NOOP)" : "drawing with the GL");
}

}  // namespace bench_support
