#include "engine/platform/FramePacer.h"

#include <algorithm>

namespace engine {

FramePacer::FramePacer(int framesPerSecond) { SetTargetFrameRate(framesPerSecond); }

void FramePacer::SetTargetFrameRate(int framesPerSecond) { period = framesPerSecond > 0 ? 1.0 / framesPerSecond : 0.0; }

double FramePacer::WaitBeforeFrame(double now) const {
  if (!started || period <= 0.0) return 0.0;
  return std::max(0.0, nextDue - now);
}

void FramePacer::FrameStarted(double now) {
  if (period <= 0.0) return;
  // On time (or a little early/late): keep the grid. More than a frame late: start a new grid from now.
  if (!started || now - nextDue > period) {
    nextDue = now + period;
  } else {
    nextDue = std::max(nextDue, now - period) + period;
  }
  started = true;
}

}  // namespace engine
