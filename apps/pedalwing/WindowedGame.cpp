#include "apps/pedalwing/WindowedGame.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <tuple>

#include "apps/pedalwing/GameAudio.h"
#include "apps/pedalwing/PhysicsDebugView.h"
#include "apps/pedalwing/PlayerData.h"
#include "apps/pedalwing/ScreenshotStage.h"
#include "apps/pedalwing/flight/GameFlow.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Device.h"
#include "engine/platform/FramePacer.h"
#include "engine/platform/Input.h"
#include "engine/platform/MainLoop.h"
#include "engine/platform/PersistentFiles.h"
#include "engine/platform/PlatformSystem.h"
#include "engine/platform/QuitSignals.h"
#include "engine/reflect/AssetRegistry.h"
#include "engine/render/ImageFile.h"
#include "engine/render/RenderSystem.h"
#include "engine/store/PlayerStore.h"
#include "engine/text/Localization.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/UiSystem.h"
#include "game/progress/PrefsManager.h"
#include "game/replay/AttemptReplayKeeper.h"
#include "game/replay/Replay.h"
#include "game/replay/ReplayFile.h"
#include "game/replay/ReplayPlayback.h"

namespace pedalwing {
namespace {

// Smooth edges suit the flat-shaded look; a quality level, once set, says instead.
constexpr int ANTIALIASING_SAMPLES = 4;
// The quality levels the renderer chooses from, and the one it starts with.
// A frame longer than this (a debugger stop, a dragged window) counts as this long.
constexpr double LONGEST_FRAME = 0.25;

GameFlowOptions FlowOptions(const WindowedGameOptions& options, std::optional<ScreenshotStage::Stage> stage) {
  GameFlowOptions flow;
  flow.autopilot = options.autopilot;
  flow.firstScene =
      GameFlow::FirstScene(options.scene, options.autopilot, stage ? ScreenshotStage::SceneOf(*stage) : "");
  return flow;
}

double Now() {
  using Clock = std::chrono::steady_clock;
  static const Clock::time_point start = Clock::now();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// One run of the game in a window (or hidden, for a screenshot), owning its engine and content.
class Session {
 public:
  explicit Session(const WindowedGameOptions& options)
      : gameEngine(ownedEngine.get()), options(options), pacer(WindowedGame::TARGET_FRAME_RATE) {}

  // A normal quit saves what the game stored (the window and the GL context go later, with the engine).
  ~Session() { PlayerData::Close(); }

  bool Start(const std::function<bool(engine::AssetRegistry&)>& loadContent) {
    engine::Time::SetTargetFrameRate(WindowedGame::TARGET_FRAME_RATE);
    if (options.seed) engine::Random::InitState(*options.seed);

    engine::WindowSettings settings;
    settings.hidden = Offscreen();
    if (options.size) std::tie(settings.width, settings.height) = *options.size;
    std::string error;
    std::unique_ptr<engine::Window> window = engine::Window::Create(settings, error);
    if (!window) {
      std::fprintf(stderr, "pedalwing: %s\n", error.c_str());
      if (!Offscreen()) {
        std::fprintf(stderr,
                     "pedalwing: without a display, run --headless (no window, no drawing) or --screenshot "
                     "FILE.png (draws offscreen and saves the last frame); neither needs a display\n");
      }
      return false;
    }
    engine::Log::Message("Graphics: " + window->RendererDescription());
    platform = &gameEngine->AddSystem<engine::PlatformSystem>(std::move(window));
    renderer = &gameEngine->AddSystem<engine::RenderSystem>(options.contentDirectory / "shaders");
    renderer->SetAntialiasingSamples(ANTIALIASING_SAMPLES);
    gameEngine->AddSystem<PhysicsDebugView>(*renderer);
    // The interface after the renderer: it draws over every camera and shuts down before it.
    gameEngine->AddSystem<engine::UiSystem>(renderer);
    const engine::PixelSize drawable = platform->GetWindow().DrawableSize();
    renderer->SetScreenSize(drawable.width, drawable.height);
    ApplySafeArea();
    platform->onResized.Subscribe([this](engine::PixelSize size) {
      renderer->SetScreenSize(size.width, size.height);
      ApplySafeArea();
    });

    audio = std::make_unique<GameAudio>(*gameEngine, !Offscreen(), options.recordAudio);
    std::string audioError;
    if (!audio->Open(audioError)) {
      std::fprintf(stderr, "pedalwing: %s\n", audioError.c_str());
      return false;
    }
    if (!renderer->LoadBuiltinShaders()) {
      std::fprintf(stderr, "pedalwing: the shaders in %s did not build (see the log above)\n",
                   (options.contentDirectory / "shaders").string().c_str());
      return false;
    }
    ShowLoading(0.1f);
    if (!loadContent || !loadContent(assets)) return false;
    ShowLoading(0.4f);
    audio->Synthesise(assets, [this](float progress) { ShowLoading(0.4f + 0.4f * progress); });
    // A screenshot leaves the player's records alone unless it is given a store.
    PlayerData::Open(options.dataDirectory, Offscreen(), options.quality);
    // Each flush reaches the platform's persistent files at once (in the browser, IndexedDB).
    engine::PlayerStore::Current().onFlushed.Subscribe([] { engine::PersistentFiles::Persist(); });
    if (!LoadTexts()) return false;
    engine::UiSystem::PrepareFont();
    std::optional<ScreenshotStage::Stage> stage;
    if (!options.stage.empty()) {
      stage = ScreenshotStage::Parse(options.stage);
      if (!stage) {
        std::fprintf(stderr,
                     "pedalwing: --stage takes flight, reward, landed, crashed, ending, shed, bench, door, settings, "
                     "customization, consent or comic\n");
        return false;
      }
      ScreenshotStage::AddWhenSceneLoads(*gameEngine, *stage);
    }
    if (!options.replay.empty()) {
      if (!StartReplay(assets)) return false;
    } else if (!GameFlow::Start(*gameEngine, assets, FlowOptions(options, stage))) {
      std::fprintf(stderr, "pedalwing: the game's scenes could not be started (see the log above)\n");
      return false;
    }
    ShowLoading(0.9f);
    renderer->UploadMeshes();
    ShowLoading(1.0f);
    lastFrameTime = Now();
    return true;
  }

  // One pass of the loop; false once the run is over.
  bool Frame() {
    double delta = 1.0 / WindowedGame::TARGET_FRAME_RATE;
    if (!Offscreen()) {
      pacer.SetTargetFrameRate(engine::Time::TargetFrameRate());
      // The browser calls at its display's rate: a frame not yet due waits for a later call.
      if (!engine::MainLoop::WaitUntilDue(pacer.WaitBeforeFrame(Now()))) return true;
      const double now = Now();
      pacer.FrameStarted(now);
      delta = std::clamp(now - lastFrameTime, 0.0, LONGEST_FRAME);
      lastFrameTime = now;
      // In the background the world holds still; the window still redraws. A browser does not even animate a
      // hidden page: the first frame back is not game time either.
      if (platform->TakeFramesSuspended() || platform->IsPaused()) {
        delta = 0.0;
      } else if (!options.stage.empty()) {
        // A stage run repeats exactly, on any machine, as a screenshot run does.
        delta = 1.0 / WindowedGame::TARGET_FRAME_RATE;
      }
      audio->SetPaused(platform->IsPaused());
    }
    // Offscreen, each frame waits for the terrain the workers are making, so a seeded shot repeats exactly.
    if (Offscreen() || replay) gameEngine->Tasks().WaitIdle();
    // A replay's frames have the lengths it recorded; the pacer keeps them to the target rate.
    if (replay) replay->Frame();
    else gameEngine->RunFrame(static_cast<float>(delta));
    ++framesRun;
    if (engine::Input::GetKeyDown(engine::Key::F3)) renderer->SetDebugViewEnabled(!renderer->DebugViewEnabled());
    if ((engine::MainLoop::CanQuit() && engine::Input::GetKeyDown(engine::Key::Escape)) ||
        engine::QuitSignals::Received())
      gameEngine->RequestQuit();
    if (!Offscreen()) platform->GetWindow().SwapBuffers();
    const int limit = Offscreen() && options.frames <= 0 ? WindowedGame::DEFAULT_SCREENSHOT_FRAMES : options.frames;
    if (limit > 0 && framesRun >= limit) return false;
    return !gameEngine->QuitRequested();
  }

  int Finish() {
    std::string audioError;
    if (!audio->Finish(audioError)) {
      std::fprintf(stderr, "pedalwing: %s\n", audioError.c_str());
      return 1;
    }
    if (!Offscreen()) return 0;
    int width = 0, height = 0;
    const std::vector<uint8_t> pixels = renderer->ReadFramePixels(width, height);
    std::string error;
    if (!engine::ImageFile::WritePng(*options.screenshot, width, height, pixels, error)) {
      std::fprintf(stderr, "pedalwing: %s\n", error.c_str());
      return 1;
    }
    const engine::RenderStats& stats = renderer->Stats();
    std::printf("screenshot: %s (%d x %d) after %d frames; %d draw calls, %d objects drawn\n",
                options.screenshot->string().c_str(), width, height, framesRun, stats.drawCalls,
                stats.renderersVisible);
    return 0;
  }

 private:
  bool Offscreen() const { return options.screenshot.has_value(); }

  bool StartReplay(const engine::AssetRegistry& content) {
    game::Replay recorded;
    std::string error;
    if (!game::ReplayFile::Read(options.replay, recorded, error)) {
      std::fprintf(stderr, "pedalwing: %s\n", error.c_str());
      return false;
    }
    const std::string& identity = game::AttemptReplayKeeper::ContentIdentityInUse();
    if (recorded.contentIdentity != identity) {
      std::fprintf(stderr,
                   "pedalwing: \"%s\" was recorded on other content (%s; this content is %s), so it would "
                   "not fly as it was recorded: not playing it\n",
                   options.replay.string().c_str(), recorded.contentIdentity.c_str(), identity.c_str());
      return false;
    }
    replay = std::make_unique<game::ReplayPlayback>();
    error = replay->Begin(*gameEngine, content, recorded);
    if (!error.empty()) {
      std::fprintf(stderr, "pedalwing: the replay cannot be played: %s\n", error.c_str());
      return false;
    }
    return true;
  }

  // The string tables, in the language asked for on the command line, else the player's stored choice, else
  // the system's. Bad tables stop the game, as bad content does.
  bool LoadTexts() {
    const engine::LoadResult loaded = localization.LoadDirectory(options.contentDirectory / "text");
    if (!loaded.ok) {
      for (const std::string& message : loaded.errors) std::fprintf(stderr, "%s\n", message.c_str());
      return false;
    }
    game::PrefsManager::LoadLocalization();
    if (!options.locale.empty() && !localization.SetSelectedLocale(options.locale)) {
      std::fprintf(stderr, "pedalwing: there are no texts for the language '%s'\n", options.locale.c_str());
      return false;
    }
    return true;
  }

  // The display's notch and corners, where the interface's SafeArea panels keep their controls clear of.
  void ApplySafeArea() {
    const engine::ScreenInsets insets = platform->GetWindow().SafeAreaInsets();
    engine::CanvasScaler::SetSafeAreaInsets({insets.left, insets.right, insets.top, insets.bottom});
  }

  void ShowLoading(float progress) {
    renderer->DrawLoadingScreen(progress);
    if (!Offscreen()) platform->GetWindow().SwapBuffers();
  }

  // The engine first: it goes last, after everything that lives in it.
  std::unique_ptr<engine::Engine> ownedEngine = std::make_unique<engine::Engine>();
  engine::AssetRegistry assets;
  engine::Engine* gameEngine;
  const WindowedGameOptions options;
  engine::PlatformSystem* platform = nullptr;
  engine::RenderSystem* renderer = nullptr;
  engine::FramePacer pacer;
  std::unique_ptr<GameAudio> audio;
  engine::Localization localization;
  double lastFrameTime = 0.0;
  int framesRun = 0;
  std::unique_ptr<game::ReplayPlayback> replay;
};

}  // namespace

int WindowedGame::Run(const WindowedGameOptions& options,
                      const std::function<bool(engine::AssetRegistry&)>& loadContent) {
  auto session = std::make_shared<Session>(options);
  if (!session->Start(loadContent)) return 1;
  // Tools that watch a run (the memory soak) tell the loading from the playing by this line.
  engine::Log::Message("The frame loop starts");
  return engine::MainLoop::Run([session] { return session->Frame(); }, [session] { return session->Finish(); });
}

}  // namespace pedalwing
