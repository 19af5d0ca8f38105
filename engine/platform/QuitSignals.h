#pragma once

namespace engine {

// SIGTERM, SIGHUP and SIGINT ask the game to quit the way closing its window does: the frame loop ends, the
// store is flushed and closed, and the process exits 0. SDL's own handlers stay off (they would post a quit
// event only while video runs, and never for SIGHUP). The handler only notes the signal; the loop asks for it
// each frame. A second such signal while the quit is under way ends the process at once, for a run that hangs.
// A no-op where the platform has no signals (the browser).
class QuitSignals {
 public:
  static void Install();
  // The signal that asked for the quit, or 0.
  static int Received();
};

}  // namespace engine
