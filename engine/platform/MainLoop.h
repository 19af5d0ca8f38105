#pragma once
#include <functional>

namespace engine {

// Runs the frame loop the way the target wants it run. Natively a plain loop on the calling thread. In the
// browser the page owns the loop: each frame is one of its animation callbacks, and Run returns at once, so
// whatever the frame function uses must be owned by it (nothing on the caller's stack).
class MainLoop {
 public:
  // frame runs once per frame until it returns false; then finish runs and its value is the run's exit code.
  // Natively Run returns that code; in the browser it returns 0 at once and finish runs when the loop ends.
  static int Run(std::function<bool()> frame, std::function<int()> finish);

  // Before a frame that is due in seconds: natively sleeps that long and returns true. The browser calls at its
  // display's rate and a page must never block: true when the frame is due soon enough to run now, false to
  // let this callback pass.
  static bool WaitUntilDue(double seconds);

  // False in the browser, where a page cannot close itself and a quit would only freeze it.
  static bool CanQuit();

  // Seconds a frame may start early in the browser rather than wait a whole display refresh longer.
  static constexpr double BROWSER_EARLY_TOLERANCE = 0.004;
};

}  // namespace engine
