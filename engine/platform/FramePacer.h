#pragma once

namespace engine {

// Holds frames to a target rate on top of vsync (a 60 Hz or 144 Hz screen still gets the game's 30): frames
// are due on a fixed grid of deadlines, and a frame that ran late moves the grid rather than causing a burst of
// short frames to catch up.
class FramePacer {
 public:
  // framesPerSecond <= 0: no cap.
  explicit FramePacer(int framesPerSecond);

  void SetTargetFrameRate(int framesPerSecond);
  // Seconds to wait, at time now, before the next frame may start (0 when it is due).
  double WaitBeforeFrame(double now) const;
  // A frame starts at now; sets the next deadline.
  void FrameStarted(double now);

 private:
  double period = 0.0;
  double nextDue = 0.0;
  bool started = false;
};

}  // namespace engine
