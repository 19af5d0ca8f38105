#pragma once
#include <array>

namespace engine {

// How long the GL took to carry out a frame's commands, measured with timer queries around them and read a
// few frames later, when the answer is there, so the measurement never waits for the GPU. Where the GL has no
// timer queries (WebGL2 without its extension) it measures nothing.
class GpuFrameTimer {
 public:
  GpuFrameTimer();
  ~GpuFrameTimer();
  GpuFrameTimer(const GpuFrameTimer&) = delete;
  GpuFrameTimer& operator=(const GpuFrameTimer&) = delete;

  void Begin();
  void End();
  // The newest frame measured, in milliseconds; negative before the first answer.
  double LastMilliseconds() const { return lastMilliseconds; }

 private:
  static constexpr int QUERIES = 4;
  std::array<unsigned, QUERIES> queries{};
  std::array<bool, QUERIES> pending{};
  int next = 0;
  bool running = false;
  double lastMilliseconds = -1.0;
};

}  // namespace engine
