// The game executable.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "apps/pedalwing/CommandLine.h"
#include "apps/pedalwing/GameAudio.h"
#include "apps/pedalwing/PlayerData.h"
#include "apps/pedalwing/WindowedGame.h"
#include "apps/pedalwing/flight/GameFlow.h"
#include "engine/anim/AnimationTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/HeapPolicy.h"
#include "engine/platform/PlatformTypes.h"
#include "engine/platform/QuitSignals.h"
#include "engine/reflect/AssetRegistry.h"
#include "engine/render/RenderTypes.h"
#include "engine/store/PlayerStore.h"
#include "engine/text/Localization.h"
#include "game/core/ContentTypes.h"
#include "game/flow/FlightSceneBuilder.h"
#include "game/replay/AttemptReplayKeeper.h"
#include "game/replay/ContentIdentity.h"

namespace {

// Every library's content types, before anything is loaded.
void RegisterContentTypes() {
  engine::RegisterRenderTypes();
  engine::RegisterPlatformTypes();
  engine::RegisterAnimationTypes();
  game::RegisterContentTypes();
}

// A content folder next to the executable (a packaged game) wins; otherwise the source tree's, for
// development runs from the build tree.
std::filesystem::path DefaultContentDirectory(const char* argv0) {
  std::error_code error;
  std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) executable = std::filesystem::absolute(argv0, error);
  std::filesystem::path beside = executable.parent_path() / "content";
  if (!error && std::filesystem::is_directory(beside, error)) return beside;
  return PEDALWING_SOURCE_CONTENT_DIR;
}

void PrintErrors(const engine::LoadResult& result) {
  for (const std::string& message : result.errors) std::fprintf(stderr, "%s\n", message.c_str());
}

// The game never runs on half its content: a bad file stops it here, saying why.
bool LoadContent(engine::AssetRegistry& assets, const std::filesystem::path& content) {
  const engine::LoadResult loaded = assets.LoadDirectory(content);
  if (loaded.ok) return true;
  PrintErrors(loaded);
  std::fprintf(stderr, "pedalwing: the content in %s has errors; not starting\n", content.string().c_str());
  return false;
}

// Every file the game would load: the assets, and the string tables beside them (the game refuses both the
// same way, so the check must not call a folder valid that the game would not start on).
int CheckContent(const std::filesystem::path& directory) {
  engine::Engine engine;
  engine::AssetRegistry assets;
  engine::LoadResult result = assets.LoadDirectory(directory);
  std::error_code error;
  if (std::filesystem::is_directory(directory / "text", error)) {
    engine::Localization localization;
    const engine::LoadResult texts = localization.LoadDirectory(directory / "text");
    result.ok = result.ok && texts.ok;
    result.errors.insert(result.errors.end(), texts.errors.begin(), texts.errors.end());
    result.files.insert(result.files.end(), texts.files.begin(), texts.files.end());
    result.seconds += texts.seconds;
  }
  PrintErrors(result);
  if (!result.ok) {
    std::fprintf(stderr, "content check: %zu problem%s in %s\n", result.errors.size(),
                 result.errors.size() == 1 ? "" : "s", directory.string().c_str());
    return 1;
  }
  std::printf("content check: %zu files in %s are valid (loaded in %.1f ms)\n", result.files.size(),
              directory.string().c_str(), result.seconds * 1000.0);
  return 0;
}

// Without a window the game can only run its loop headless: a fixed frame delta at the target frame rate. A
// quit signal ends it early, as a closed window ends the windowed loop.
int RunHeadless(engine::Engine& engine, int frames) {
  engine::Time::SetTargetFrameRate(30);
  const float frameSeconds = 1.0f / 30.0f;
  const int count = frames > 0 ? frames : 90;
  engine::Log::Message("Running the headless frame loop for " + std::to_string(count) + " frames");
  int run = 0;
  // Each frame first applies the terrain the workers made, so a seeded run repeats exactly.
  for (; run < count && !engine::QuitSignals::Received() && !engine.QuitRequested(); ++run) {
    game::FlightSceneBuilder::RunFrame(engine, frameSeconds);
  }
  if (const int signal = engine::QuitSignals::Received()) {
    engine::Log::Message("Quitting on signal " + std::to_string(signal));
  }
  std::printf("headless: %d frames, %.2f s of game time, %llu physics steps\n", run, engine::Time::GameTime(),
              static_cast<unsigned long long>(engine::Time::FixedStepCount()));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  engine::HeapPolicy::Install();
  engine::QuitSignals::Install();
  const pedalwing::CommandLine options = pedalwing::CommandLine::Parse(std::vector<std::string>(argv + 1, argv + argc));
  if (!options.error.empty()) {
    std::fprintf(stderr, "pedalwing: %s\n", options.error.c_str());
    return 2;
  }
  if (options.showHelp) {
    std::fputs(pedalwing::CommandLine::Usage().c_str(), stdout);
    return 0;
  }
  RegisterContentTypes();
  const std::filesystem::path content = options.contentDirectory.empty()
                                            ? DefaultContentDirectory(argv[0])
                                            : std::filesystem::path(options.contentDirectory);
  if (options.checkContent) return CheckContent(content);
  // Named first, before a window's shaders fail for want of it.
  std::error_code missing;
  if (!std::filesystem::is_directory(content, missing)) {
    std::fprintf(stderr, "pedalwing: %s: no such content folder\n", content.string().c_str());
    return 1;
  }

  // Replays name the content they were flown on: the player's best flights are kept only when it is known.
  std::string identityProblem;
  game::AttemptReplayKeeper::SetContentIdentity(game::ContentIdentity::Of(content, identityProblem));
  if (!identityProblem.empty()) engine::Log::Warning("No replays are kept: " + identityProblem);

  if (!options.headless) {
    pedalwing::WindowedGameOptions windowed;
    windowed.contentDirectory = content;
    if (!options.screenshot.empty()) windowed.screenshot = options.screenshot;
    windowed.size = options.size;
    windowed.frames = options.frames;
    windowed.seed = options.seed;
    windowed.autopilot = options.autopilot;
    windowed.locale = options.locale;
    windowed.stage = options.stage;
    windowed.scene = options.scene;
    windowed.dataDirectory = options.dataDirectory;
    windowed.quality = options.quality;
    if (!options.recordAudio.empty()) windowed.recordAudio = options.recordAudio;
    windowed.replay = options.replay;
    return pedalwing::WindowedGame::Run(
        windowed, [&content](engine::AssetRegistry& assets) { return LoadContent(assets, content); });
  }
  engine::Engine engine;
  engine::AssetRegistry assets;
  if (!LoadContent(assets, content)) return 1;
  if (options.seed) engine::Random::InitState(*options.seed);
  // Headless runs keep to memory unless given a store: they never touch the player's records by chance.
  pedalwing::PlayerData::Open(options.dataDirectory, true, options.quality);
  pedalwing::GameAudio audio(
      engine, false,
      options.recordAudio.empty() ? std::nullopt : std::optional<std::filesystem::path>(options.recordAudio));
  std::string error;
  if (!audio.Open(error)) {
    std::fprintf(stderr, "pedalwing: %s\n", error.c_str());
    return 1;
  }
  audio.Synthesise(assets, {});
  pedalwing::GameFlowOptions flow;
  flow.autopilot = options.autopilot;
  flow.firstScene = pedalwing::GameFlow::FirstScene(options.scene, options.autopilot, "");
  if (!pedalwing::GameFlow::Start(engine, assets, flow)) {
    std::fprintf(stderr, "pedalwing: the game's scenes could not be started (see the log above)\n");
    return 1;
  }
  const int status = RunHeadless(engine, options.frames);
  pedalwing::PlayerData::Close();
  if (!audio.Finish(error)) {
    std::fprintf(stderr, "pedalwing: %s\n", error.c_str());
    return 1;
  }
  return status;
}
