#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationTypes.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Time.h"
#include "engine/platform/Device.h"
#include "engine/platform/DeviceBackend.h"
#include "engine/platform/Input.h"
#include "engine/platform/InputState.h"
#include "engine/reflect/AssetRegistry.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTypes.h"
#include "engine/services/AnalyticsService.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/PlayerStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/core/Constants.h"
#include "game/core/ContentTypes.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameScenes.h"
#include "game/flow/StartupFlow.h"
#include "game/progress/PrefsManager.h"
#include "game/services/AnalyticsController.h"
#include "game/services/AnalyticsEvents.h"
#include "game/ui/menus/ComicsImage.h"
#include "game/ui/menus/ComicsScreen.h"
#include "game/ui/menus/GdprModal.h"
#include "game/ui/menus/IntroCanvas.h"
#include "game/ui/menus/SO_DeploymentSettings.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/SourceTree.h"
#include "tests/support/TempDirectory.h"

namespace {

using game::Constants;
using game::PrefsManager;
using testing_support::ContentDirectory;

// The shipped start-up scene on a store and an analytics sink in a folder, played with the mouse through the
// interface's input, as a player's first (or later) start.
class IntroTest : public testing_support::HeadlessFixture {
 protected:
  static constexpr int64_t MOUSE = 1;

  void SetUp() override {
    engine::PlayerStore::Open(directory.Path());
    engine::AnalyticsService::SetShared(std::make_shared<engine::AnalyticsService>(directory.Path()));
    engine::RegisterRenderTypes();
    engine::RegisterAnimationTypes();
    game::RegisterContentTypes();
    const engine::LoadResult loaded = registry.LoadDirectory(ContentDirectory());
    ASSERT_TRUE(loaded.ok) << (loaded.errors.empty() ? std::string() : loaded.errors.front());
    engine->AddSystem<engine::UiSystem>(nullptr);
    ASSERT_TRUE(game::GameScenes::Register(*engine, registry));
  }
  void TearDown() override {
    engine->Tasks().WaitIdle();
    HeadlessFixture::TearDown();
    engine::MainThreadQueue::Discard();
    engine::AnalyticsService::SetShared(nullptr);
    engine::PlayerStore::Close();
    engine::RenderSettings::Reset();
    engine::QualitySettings::Reset();
    engine::Time::SetTimeScale(1.0f);
  }

  // The game starts; its first frame answers the analytics check, and the opening fade clears.
  void StartGame() {
    ASSERT_TRUE(engine->Scenes().LoadScene(0));
    engine->Scenes().ProcessPendingLoad();
    Frames(1);
    engine->CompleteWorkerTasks();
    Frames(40);
    intro = ActiveScene().FindObjectOfType<game::IntroCanvas>();
    ASSERT_TRUE(intro);
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      engine->RunFrame(FRAME);
      input.BeginFrame();
    }
  }
  void ClickOn(const engine::SceneObject& element) {
    const engine::UiRect area = element.GetComponent<engine::RectTransform>()->ScreenRect();
    const engine::Vector2 point(area.x + area.width * 0.5f, area.y + area.height * 0.5f);
    input.SetMousePosition(point);
    input.PointerDown(MOUSE, point, true);
    Frames(1);
    input.PointerUp(MOUSE, point);
    Frames(1);
  }
  std::vector<std::string> AnalyticsLines() const {
    std::vector<std::string> lines;
    std::ifstream in(directory.Path() / engine::AnalyticsService::FILE_NAME);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  bool ConsentShown() const { return intro->gdprPopup->GetSceneObject().ActiveInHierarchy(); }
  bool NextShown() const { return intro->nextBtn->ActiveInHierarchy(); }
  bool SkipShown() const { return intro->skipBtn->ActiveInHierarchy(); }
  game::ComicsScreen& Screen(int index) const { return *intro->Screens().at(static_cast<size_t>(index)); }
  bool Shown(int screen) const { return Screen(screen).GetSceneObject().ActiveInHierarchy(); }
  // How many panels of the page have begun to come in.
  int PanelsIn(int screen) const {
    int count = 0;
    for (const auto& image : Screen(screen).Images()) count += image->Animating();
    return count;
  }

  testing_support::TempDirectory directory;
  engine::AssetRegistry registry;
  engine::InputState input;
  engine::ScopedInputSource scopedInput{input};
  engine::Ref<game::IntroCanvas> intro;
};

TEST_F(IntroTest, TheFirstRunAsksFirstAndNotOneAnalyticsEventIsWrittenUntilThePlayerAccepts) {
  StartGame();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(game::AnalyticsController::IsInitialized());
  ASSERT_EQ(intro->Screens().size(), 2u);
  EXPECT_TRUE(ConsentShown());
  EXPECT_FALSE(NextShown());
  EXPECT_FALSE(SkipShown());
  // The comic waits however long the player reads.
  Frames(300);
  EXPECT_FALSE(Shown(0));
  EXPECT_FALSE(Shown(1));
  // The quality the game reported at its start, and one more event, never reach the sink.
  game::AnalyticsEvents::LogGraphicsSettings(game::Enums::QualityLevel::High);
  EXPECT_TRUE(AnalyticsLines().empty());

  ClickOn(intro->gdprPopup->acceptBtn->GetSceneObject());
  // Remembered on the disk at once, so a crash right now does not ask again.
  EXPECT_TRUE(engine::KeyValueStore(directory.Path() / engine::KeyValueStore::DEFAULT_FILE_NAME)
                  .HasKey(Constants::KEY_PRIVACY));
  EXPECT_TRUE(PrefsManager::GetBool(Constants::KEY_PRIVACY));
  EXPECT_FALSE(ConsentShown());
  EXPECT_TRUE(NextShown());
  EXPECT_FALSE(SkipShown());
  EXPECT_TRUE(Shown(0));
  EXPECT_EQ(PanelsIn(0), 1);
  game::AnalyticsEvents::LogGraphicsSettings(game::Enums::QualityLevel::Low);
  const std::vector<std::string> lines = AnalyticsLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("\"graphics_quality\""), std::string::npos) << lines[0];
}

// Later starts: no dialog, the comic at once; its skip button only once it was watched to the end.
class IntroLaterRunTest : public IntroTest, public ::testing::WithParamInterface<bool> {};

TEST_P(IntroLaterRunTest, AcceptedOnceTheDialogNeverComesBackAndSkipNeedsAFullViewing) {
  const bool seen = GetParam();
  PrefsManager::SaveBool(Constants::KEY_PRIVACY, true);
  if (seen) PrefsManager::SaveInt(Constants::KEY_INTRO_SHOWN, 1);
  StartGame();
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_FALSE(ConsentShown());
  EXPECT_TRUE(NextShown());
  EXPECT_EQ(SkipShown(), seen);
  EXPECT_TRUE(Shown(0));
  EXPECT_EQ(PanelsIn(0), 1);
}

INSTANTIATE_TEST_SUITE_P(SeenOrNot, IntroLaterRunTest, ::testing::Bool());

// The system browser, as the platform would hand it an address.
class BrowserBackend : public engine::DeviceBackend {
 public:
  void Vibrate(float, float) override {}
  bool OpenUrl(const std::string& url) override {
    opened.push_back(url);
    return true;
  }
  void SetKeepScreenAwake(bool) override {}
  std::vector<std::string> opened;
};

// Reading the policy is not accepting it: the dialog stays, and the comic and the analytics keep waiting.
TEST_F(IntroTest, ThePrivacyButtonOpensTheDeploymentsPolicyAndAcceptsNothing) {
  BrowserBackend browser;
  engine::Device::SetBackend(&browser);
  StartGame();
  if (!HasFatalFailure()) ClickOn(intro->gdprPopup->privacyBtn->GetSceneObject());
  engine::Device::SetBackend(nullptr);
  ASSERT_FALSE(HasFatalFailure());
  const auto* deployment = registry.Find<game::SO_DeploymentSettings>("data/DeploymentSettings");
  ASSERT_NE(deployment, nullptr);
  EXPECT_EQ(browser.opened, std::vector<std::string>{deployment->privacyPolicyUrl});
  EXPECT_TRUE(ConsentShown());
  EXPECT_FALSE(NextShown());
  EXPECT_FALSE(engine::PlayerStore::HasKey(Constants::KEY_PRIVACY));
  game::AnalyticsEvents::LogGraphicsSettings(game::Enums::QualityLevel::High);
  EXPECT_TRUE(AnalyticsLines().empty());
}

// A panel every 3 s of game time; a tap brings the next at once and restarts the wait; while game time stands
// still nothing comes.
TEST_F(IntroTest, PanelsComeEveryThreeSecondsOfGameTimeOrAtOnceOnNext) {
  PrefsManager::SaveBool(Constants::KEY_PRIVACY, true);
  StartGame();
  ASSERT_FALSE(HasFatalFailure());
  const float due = intro->NextImageTimer();
  while (engine::Time::GameTime() + FRAME <= due) Frames(1);
  EXPECT_EQ(PanelsIn(0), 1);
  Frames(2);
  EXPECT_EQ(PanelsIn(0), 2);

  Frames(30);  // a second later the player taps
  ClickOn(*intro->nextBtn);
  EXPECT_EQ(PanelsIn(0), 3);
  EXPECT_NEAR(intro->NextImageTimer() - engine::Time::GameTime(), game::IntroCanvas::NEXT_IMAGE_WAIT_TIME,
              2.0f * FRAME);

  engine::Time::SetTimeScale(0.0f);
  Frames(300);
  EXPECT_TRUE(Shown(0));
  EXPECT_FALSE(Shown(1));
  engine::Time::SetTimeScale(1.0f);
  Frames(100);
  EXPECT_FALSE(Shown(0));
  EXPECT_TRUE(Shown(1));
  EXPECT_EQ(PanelsIn(1), 1);
}

TEST_F(IntroTest, TheAdvanceAfterTheLastPanelMarksTheIntroSeenAndGoesToTheShed) {
  PrefsManager::SaveBool(Constants::KEY_PRIVACY, true);
  StartGame();
  ASSERT_FALSE(HasFatalFailure());
  for (int advance = 0; advance < 5; ++advance) {
    intro->NextImage();
    Frames(1);
  }
  EXPECT_TRUE(Shown(1));
  EXPECT_EQ(PanelsIn(1), 3);
  EXPECT_FALSE(PrefsManager::GetBool(Constants::KEY_INTRO_SHOWN));
  intro->NextImage();
  EXPECT_TRUE(PrefsManager::GetBool(Constants::KEY_INTRO_SHOWN));
  EXPECT_FALSE(engine::PlayerStore::Current().HasPendingChanges());
  for (int frame = 0; frame < 120 && ActiveScene().Name() != game::GameManager::MAIN_MENU_SCENE_NAME; ++frame)
    Frames(1);
  EXPECT_EQ(ActiveScene().Name(), game::GameManager::MAIN_MENU_SCENE_NAME);
}

TEST_F(IntroTest, SkippingGoesToTheShedWithoutMarkingTheIntroSeen) {
  PrefsManager::SaveBool(Constants::KEY_PRIVACY, true);
  StartGame();
  ASSERT_FALSE(HasFatalFailure());
  intro->SkipIntro();
  for (int frame = 0; frame < 120 && ActiveScene().Name() != game::GameManager::MAIN_MENU_SCENE_NAME; ++frame)
    Frames(1);
  EXPECT_EQ(ActiveScene().Name(), game::GameManager::MAIN_MENU_SCENE_NAME);
  EXPECT_FALSE(engine::PlayerStore::HasKey(Constants::KEY_INTRO_SHOWN));
}

// A run told where to go shows none of the intro: its camera and its fade would hold the hand-over back.
TEST_F(IntroTest, ARunToldToGoToTheFlightShowsNoIntro) {
  game::StartupFlow::FirstSceneOverride() = game::GameManager::GAMEPLAY_SCENE_NAME;
  ASSERT_TRUE(engine->Scenes().LoadScene(0));
  engine->Scenes().ProcessPendingLoad();
  const game::IntroCanvas* asleep = ActiveScene().FindObjectOfType<game::IntroCanvas>(true);
  ASSERT_NE(asleep, nullptr);
  EXPECT_FALSE(asleep->GetSceneObject().ActiveInHierarchy());
  Frames(1);
  game::StartupFlow::FirstSceneOverride().clear();
  EXPECT_EQ(ActiveScene().Name(), game::GameManager::GAMEPLAY_SCENE_NAME);
}

}  // namespace
