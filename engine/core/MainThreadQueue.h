#pragma once
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

// Work that finishes on another thread hands its effects back here; the frame loop runs them on the main
// thread, in the order they were posted, before the frame's Update pass.
class MainThreadQueue {
 public:
  // Thread-safe.
  static void Post(std::function<void()> work);
  // Runs everything posted so far (work posted while draining waits for the next call). Main thread only.
  // Returns how many items ran.
  static int Drain();
  static bool Empty();
  // Drops what is queued without running it (an engine shutting down: nothing is left to apply it to).
  static void Discard();
};

}  // namespace engine
