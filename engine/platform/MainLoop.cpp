/*
 * Drives the frame function until it returns false, then calls finish. Natively this is a blocking
 * loop that sleeps between frames; in the browser a heap-allocated BrowserLoop carries both
 * functions through the page's callbacks.
 */
#include "engine/platform/MainLoop.h"

#include <utility>

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>

#include "engine/platform/web/BrowserPage.h"
#else
#include <chrono>
#include <thread>
#endif

namespace engine {

#if defined(__EMSCRIPTEN__)
namespace {
// Lives on the heap because Run returns while the callbacks still need it; RunBrowserFrame deletes
// it after the last frame.
struct BrowserLoop {
  std::function<bool()> frame;
  std::function<int()> finish;
};

void RunBrowserFrame(void* data) {
  auto* loop = static_cast<BrowserLoop*>(data);
  if (loop->frame()) return;
  // Canceling comes before the delete so that no later callback receives the freed pointer. The
  // value of finish is dropped, as Run has long since returned.
  emscripten_cancel_main_loop();
  loop->finish();
  delete loop;
}
}  // namespace

int MainLoop::Run(std::function<bool()> frame, std::function<int()> finish) {
  auto* loop = new BrowserLoop{std::move(frame), std::move(finish)};
  // 0 frames a second: the page's animation frames, at its display's rate (the frame paces itself).
  emscripten_set_main_loop_arg(RunBrowserFrame, loop, 0, false);
  BrowserPage::ReportFrameLoopStarted();
  return 0;
}

// With the 4 ms tolerance, a frame due in 3 ms runs now and one due in 10 ms waits for a later
// callback.
bool MainLoop::WaitUntilDue(double seconds) { return seconds <= BROWSER_EARLY_TOLERANCE; }

bool MainLoop::CanQuit() { return false; }
#else
int MainLoop::Run(std::function<bool()> frame, std::function<int()> finish) {
  while (frame()) {
  }
  return finish();
}

bool MainLoop::WaitUntilDue(double seconds) {
  if (seconds > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  return true;
}

bool MainLoop::CanQuit() { return true; }
#endif

}  // namespace engine
