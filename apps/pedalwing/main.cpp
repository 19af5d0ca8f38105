// The game executable.
#include <cstdio>
#include <string>
#include <vector>

#include "apps/pedalwing/CommandLine.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace {

// Without a window the game can only run its loop headless: a fixed frame delta at the target frame rate.
int RunHeadless(int frames) {
  engine::Engine engine;
  engine::Time::SetTargetFrameRate(30);
  const float frameSeconds = 1.0f / 30.0f;
  const int count = frames > 0 ? frames : 90;
  engine::Log::Message("Running the headless frame loop for " + std::to_string(count) + " frames");
  engine.RunFrames(count, frameSeconds);
  std::printf("headless: %d frames, %.2f s of game time, %llu physics steps\n", count, engine::Time::GameTime(),
              static_cast<unsigned long long>(engine::Time::FixedStepCount()));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const pedalwing::CommandLine options = pedalwing::CommandLine::Parse(std::vector<std::string>(argv + 1, argv + argc));
  if (!options.error.empty()) {
    std::fprintf(stderr, "pedalwing: %s\n", options.error.c_str());
    return 2;
  }
  if (options.showHelp) {
    std::fputs(pedalwing::CommandLine::Usage().c_str(), stdout);
    return 0;
  }
  if (!options.headless) {
    std::puts("Pedalwing: this build has no window yet, so it runs the headless frame loop instead.");
  }
  return RunHeadless(options.frames);
}
