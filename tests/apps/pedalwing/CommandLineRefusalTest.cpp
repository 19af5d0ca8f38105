#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace pedalwing_app_test {
namespace {

struct GameRun {
  int status = -1;
  std::string output;  // stdout and stderr together
};

// The game with no display server in reach, whatever the machine running the test has.
GameRun RunWithoutDisplay(const std::string& arguments) {
  const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " +
                              std::string(PEDALWING_EXECUTABLE) + " " + arguments + " 2>&1";
  GameRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  while (const size_t got = fread(buffer, 1, sizeof buffer, pipe)) run.output.append(buffer, got);
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// A windowed run with nowhere to show its window refuses at once and names the options that need no display,
// instead of playing on SDL's offscreen driver where nobody sees it.
TEST(CommandLineRefusalTest, AWindowWithoutADisplayIsRefusedNamingTheOptionsThatNeedNone) {
  const GameRun run = RunWithoutDisplay("--frames 30");
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_NE(run.output.find("pedalwing: there is no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY "
                            "is set)"),
            std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("--headless"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("--screenshot FILE.png"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("The frame loop starts"), std::string::npos) << run.output;
}

// A mistyped content folder is named as such, in every mode, before anything tries to load from it.
TEST(CommandLineRefusalTest, AMissingContentFolderIsNamedFirstInEveryMode) {
  for (const char* mode : {"", "--screenshot /tmp/pedalwing-never-written.png", "--headless"}) {
    SCOPED_TRACE(mode);
    const GameRun run = RunWithoutDisplay(std::string(mode) + " --frames 5 --content /nonexistent/contnet");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_EQ(run.output.rfind("pedalwing: /nonexistent/contnet: no such content folder\n", 0), 0u) << run.output;
    EXPECT_EQ(run.output.find("shader"), std::string::npos) << run.output;
  }
}

// A replay brings its own attempt, so nothing else may choose one; and a file that is not a whole replay is
// named, with why, before the game starts flying anything.
TEST(CommandLineRefusalTest, AReplayTakesNoOtherAttemptAndABrokenOneIsNamed) {
  const GameRun mixed = RunWithoutDisplay("--replay some.replay --headless");
  EXPECT_EQ(mixed.status, 2) << mixed.output;
  EXPECT_NE(mixed.output.find("--replay plays the attempt the replay holds"), std::string::npos) << mixed.output;

  const std::string broken = "/tmp/pedalwing-app-test-broken.replay";
  FILE* file = std::fopen(broken.c_str(), "w");
  ASSERT_NE(file, nullptr);
  std::fputs("pedalwing-replay 1\n{\"content\": \"cut here", file);
  std::fclose(file);
  const GameRun run = RunWithoutDisplay("--replay " + broken + " --screenshot /tmp/pedalwing-never-written.png");
  std::remove(broken.c_str());
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_NE(run.output.find("\"" + broken + "\" cannot be played: it is cut short"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("The frame loop starts"), std::string::npos) << run.output;
}

// A screenshot is written as PNG, so another extension is refused rather than filled with PNG data.
TEST(CommandLineRefusalTest, AScreenshotFileThatIsNotPngIsRefused) {
  for (const char* file : {"x.jpg", "shot.jpeg", "shot", "shot.png.bmp"}) {
    SCOPED_TRACE(file);
    const GameRun run = RunWithoutDisplay(std::string("--screenshot /tmp/") + file);
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_EQ(run.output,
              std::string("pedalwing: --screenshot writes PNG only: '/tmp/") + file + "' does not end in .png\n");
  }
}

}  // namespace
}  // namespace pedalwing_app_test
