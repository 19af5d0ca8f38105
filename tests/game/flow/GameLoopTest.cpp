#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/anim/AnimationTypes.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Random.h"
#include "engine/core/Rotation.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/platform/Input.h"
#include "engine/platform/InputState.h"
#include "engine/reflect/AssetRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderPipelineAsset.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTypes.h"
#include "engine/store/PlayerStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/bicycle/AI_FlightBenchmark.h"
#include "game/bicycle/Bicycle.h"
#include "game/bicycle/SO_BicycleConfiguration.h"
#include "game/camera/CameraEffects.h"
#include "game/core/Constants.h"
#include "game/core/ContentTypes.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameScenes.h"
#include "game/flow/StartupFlow.h"
#include "game/progress/AI_GameEnd.h"
#include "game/progress/DataManager.h"
#include "game/progress/EndingCutscene.h"
#include "game/progress/Havrel.h"
#include "game/progress/PrefsManager.h"
#include "game/shed/BuildCanvas.h"
#include "game/shed/BuildInteractable.h"
#include "game/shed/ExitInteractable.h"
#include "game/shed/ShedCameraOperator.h"
#include "game/ui/gameplay/GameplayCanvas.h"
#include "game/ui/gameplay/LandedScreenController.h"
#include "game/ui/gameplay/RewardScreenController.h"
#include "game/ui/menus/GdprModal.h"
#include "game/ui/menus/IntroCanvas.h"
#include "game/world/SO_LevelData.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/SourceTree.h"
#include "tests/support/TempDirectory.h"

namespace flow_test {
namespace {

using engine::Vector2;
using engine::Vector3;

using testing_support::ContentDirectory;

// The whole game from a new player's first start, on a store in a folder, played with the mouse through the platform's
// input: every tap is a pointer press and release that the shed's ray casts and the interface's buttons
// receive as a player's would. The flights are flown by the game's own autopilot.
class GameLoopTest : public testing_support::HeadlessFixture {
 protected:
  static constexpr int64_t MOUSE = 1;
  static constexpr int SCENE_FRAMES = 400;

  void SetUp() override {
    engine::PlayerStore::Open(storeDirectory.Path());
    engine::RegisterRenderTypes();
    engine::RegisterAnimationTypes();
    game::RegisterContentTypes();
    const engine::LoadResult loaded = registry.LoadDirectory(ContentDirectory());
    ASSERT_TRUE(loaded.ok) << (loaded.errors.empty() ? std::string() : loaded.errors.front());
    engine->AddSystem<engine::UiSystem>(nullptr);
    ASSERT_TRUE(game::GameScenes::Register(*engine, registry));
  }

  void TearDown() override {
    game::StartupFlow::FirstSceneOverride().clear();
    engine->Tasks().WaitIdle();
    HeadlessFixture::TearDown();
    engine::MainThreadQueue::Discard();
    engine::PlayerStore::Close();
    engine::PhysicsLayers::Reset();
    engine::RenderSettings::Reset();
    engine::QualitySettings::Reset();
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      engine->Tasks().WaitIdle();
      engine->RunFrame(FRAME);
      state.BeginFrame();
    }
  }

  // Frames until the scene is active, has run its first frame and its opening fade has cleared.
  void PlayUntilSceneShows(const std::string& name) {
    bool ranAFrame = false;
    for (int frame = 0; frame < SCENE_FRAMES; ++frame) {
      const bool there = ActiveScene().Name() == name && !engine->Scenes().IsLoadPending();
      const game::CameraEffects* fade = game::CameraEffects::OfMainCamera();
      if (there && ranAFrame && fade && !fade->IsFading()) return;
      Frames(1);
      ranAFrame = there;
    }
    FAIL() << "the scene \"" << name << "\" did not show; the active scene is \"" << ActiveScene().Name() << "\"";
  }

  void ClickAt(const Vector2& screen) {
    state.SetMousePosition(screen);
    state.PointerDown(MOUSE, screen, true);
    Frames(1);
    state.PointerUp(MOUSE, screen);
    Frames(1);
  }
  void ClickOn(const engine::Collider& collider) {
    Vector3 low, high;
    collider.GetWorldBounds(low, high);
    const Vector3 point = engine::Camera::Main()->WorldToScreenPoint((low + high) * 0.5f);
    ASSERT_GT(point.z, 0.0f) << collider.GetSceneObject().Name() << " is behind the camera";
    ClickAt(Vector2(point.x, point.y));
  }
  void ClickOn(const engine::SceneObject& element) {
    const auto* rect = element.GetComponent<engine::RectTransform>();
    ASSERT_NE(rect, nullptr) << element.Name();
    const engine::UiRect area = rect->ScreenRect();
    ClickAt(Vector2(area.x + area.width * 0.5f, area.y + area.height * 0.5f));
  }
  // Turns the view to the object as a player's drag would end up: the rig faces it.
  void LookAt(const engine::SceneObject& object) {
    game::ShedCameraOperator::Instance()->GetTransform().LookAt(object.GetTransform().Position());
    Frames(1);
  }
  template <class T>
  T& Find() {
    T* found = ActiveScene().FindObjectOfType<T>();
    EXPECT_NE(found, nullptr) << "in the scene \"" << ActiveScene().Name() << "\"";
    if (!found) throw std::runtime_error("missing component");
    return *found;
  }

  // A new player's first start: the privacy consent, accepted, then the comic clicked through page by page
  // until the game goes on to the shed.
  void AcceptAndReadTheComic() {
    Frames(40);  // the opening fade clears
    const engine::Ref<game::IntroCanvas> intro(&Find<game::IntroCanvas>());
    ASSERT_TRUE(intro->gdprPopup->GetSceneObject().ActiveSelf());
    ASSERT_FALSE(intro->nextBtn->ActiveSelf());
    ClickOn(intro->gdprPopup->acceptBtn->GetSceneObject());
    ASSERT_TRUE(game::PrefsManager::GetBool(game::Constants::KEY_PRIVACY));
    // Six panels, one click each, and one more to leave; a player reads each for half a second.
    for (int click = 0; click < 7 && intro; ++click) {
      Frames(15);
      ASSERT_TRUE(intro->nextBtn->ActiveSelf());
      ClickOn(*intro->nextBtn);
    }
    EXPECT_TRUE(game::PrefsManager::GetBool(game::Constants::KEY_INTRO_SHOWN));
  }

  void WalkOutOfTheDoor() {
    auto& door = Find<game::ExitInteractable>();
    LookAt(door.GetSceneObject());
    ClickOn(*door.GetSceneObject().GetComponent<engine::Collider>());
    PlayUntilSceneShows(game::GameManager::GAMEPLAY_SCENE_NAME);
  }

  // The autopilot flies; frames until the flight screen's end panel shows.
  void FlyToTheEndScreen() {
    auto& pilot = Find<game::AI_FlightBenchmark>();
    auto& screen = Find<game::GameplayCanvas>();
    for (int frame = 0; frame < 30 * 120; ++frame) {
      if (!pilot.Enabled()) pilot.SetBenchmarkEnabled(true);
      const bool reward = screen.rewardScreen && screen.rewardScreen->GetSceneObject().ActiveSelf();
      const bool landed = screen.landedScreen && screen.landedScreen->GetSceneObject().ActiveSelf();
      if (reward || landed) return;
      Frames(1);
    }
    const game::Bicycle* bike = game::Bicycle::Instance();
    FAIL() << "no end screen within two minutes of flight: the attempt "
           << (bike && bike->AttemptEnded() ? "ended" : "goes on")
           << " at x = " << (bike ? bike->GetTransform().Position().x : 0.0f) << ", game time "
           << engine::Time::GameTime() << " s, time scale " << engine::Time::TimeScale() << ", in air "
           << (bike && bike->IsInAir());
  }

  // From the start-up scene to the flight, whose seeded first flight (about 164 m) completes the game.
  void FlyToACompletingLanding() {
    engine::Random::InitState(4);
    // Straight to the shed: the intro's panels would draw from the seeded sequence.
    game::StartupFlow::FirstSceneOverride() = game::GameManager::MAIN_MENU_SCENE_NAME;
    ASSERT_TRUE(engine->Scenes().LoadScene(0));
    engine->Scenes().ProcessPendingLoad();
    PlayUntilSceneShows(game::GameManager::MAIN_MENU_SCENE_NAME);
    ASSERT_FALSE(HasFatalFailure());
    openingView = game::ShedCameraOperator::Instance()->GetTransform().LocalEulerAngles();
    game::DataManager::Instance()->LevelData->LevelCompletedDistance = COMPLETING_DISTANCE;
    WalkOutOfTheDoor();
    ASSERT_FALSE(HasFatalFailure());
    FlyToTheEndScreen();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(engine::PlayerStore::GetInt(game::Constants::KEY_GAME_COMPLETED) == 1)
        << "the seeded flight should complete";
    const auto* autopilot = game::Bicycle::Instance()->GetSceneObject().GetComponent<game::AI_GameEnd>();
    ASSERT_NE(autopilot, nullptr);
    EXPECT_TRUE(autopilot->StopTriggered()) << "the bicycle rode up to the aeroplane before the screen showed";
    auto& screen = Find<game::GameplayCanvas>();
    if (screen.rewardScreen->GetSceneObject().ActiveSelf()) {
      Frames(30);
      ClickOn(screen.rewardScreen->claimButton->GetSceneObject());
    }
    ASSERT_TRUE(screen.landedScreen->GetSceneObject().ActiveSelf());
    EXPECT_FALSE(screen.landedScreen->mainMenuButton->GetSceneObject().ActiveSelf());
    ASSERT_TRUE(screen.landedScreen->gameOverButton->GetSceneObject().ActiveSelf());
    Frames(30);
  }
  // The shed after the end of the game: the view it opens with, not the build plan.
  void ExpectTheShedAfterTheEnd() {
    ASSERT_EQ(ActiveScene().Name(), game::GameManager::MAIN_MENU_SCENE_NAME);
    EXPECT_FALSE(game::GameManager::Instance()->LookAtBuildPlanWhenEnteringWorkshop);
    const Vector3 view = game::ShedCameraOperator::Instance()->GetTransform().LocalEulerAngles();
    EXPECT_NEAR(glm::distance(view, openingView), 0.0f, 0.01f);
    EXPECT_GT(std::abs(view.x - game::ShedCameraOperator::BUILD_PLAN_PITCH), 1.0f);
    EXPECT_EQ(engine::PlayerStore::GetInt(game::Constants::KEY_CUSTOMIZATION_SCARF), 1) << "the scarf is earned";
  }

  static constexpr float COMPLETING_DISTANCE = 100.0f;
  Vector3 openingView{0.0f};
  testing_support::TempDirectory storeDirectory;
  engine::AssetRegistry registry;
  engine::InputState state;
  engine::ScopedInputSource scopedInput{state};
};

TEST_F(GameLoopTest, FromTheFirstStartThroughTheShedToALandingAndBackToFitTheUnlockedPart) {
  engine::Random::InitState(4);
  ASSERT_TRUE(engine->Scenes().LoadScene(0));
  engine->Scenes().ProcessPendingLoad();
  AcceptAndReadTheComic();
  ASSERT_FALSE(HasFatalFailure());
  PlayUntilSceneShows(game::GameManager::MAIN_MENU_SCENE_NAME);
  ASSERT_FALSE(HasFatalFailure());
  // The shed is lit by its lamps: four of them may reach each object at every quality level.
  for (const auto& level : game::GameManager::Instance()->QualityAssets) EXPECT_EQ(level->maxAdditionalLights, 4);

  WalkOutOfTheDoor();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_EQ(game::Bicycle::Instance()->Configuration->ChainWheel()->id, "ChainT1");
  FlyToTheEndScreen();
  ASSERT_FALSE(HasFatalFailure());
  const game::Bicycle* bike = game::Bicycle::Instance();
  ASSERT_TRUE(bike->Landed()) << "the seeded flight should land";
  // The first flight past 150 m unlocks the second chain wheel, which waits for the bench.
  ASSERT_EQ(engine::PlayerStore::GetString(game::Constants::KEY_COMPONENT_UNLOCKED), "ChainT2");

  auto& screen = Find<game::GameplayCanvas>();
  ASSERT_TRUE(screen.rewardScreen->GetSceneObject().ActiveSelf());
  Frames(30);  // a player reads it first
  ClickOn(screen.rewardScreen->claimButton->GetSceneObject());
  ASSERT_TRUE(screen.landedScreen->GetSceneObject().ActiveSelf());
  Frames(30);
  ClickOn(screen.landedScreen->mainMenuButton->GetSceneObject());
  PlayUntilSceneShows(game::GameManager::MAIN_MENU_SCENE_NAME);
  ASSERT_FALSE(HasFatalFailure());
  // Back from the flight the shed faces the build plan, once.
  const Vector3 facing = game::ShedCameraOperator::Instance()->GetTransform().LocalEulerAngles();
  EXPECT_NEAR(facing.x, 6.0f, 0.01f);
  EXPECT_NEAR(facing.y, 180.0f, 0.01f);
  EXPECT_FALSE(game::GameManager::Instance()->LookAtBuildPlanWhenEnteringWorkshop);

  auto& bench = Find<game::BuildInteractable>();
  ClickOn(*bench.GetSceneObject().GetComponent<engine::Collider>());
  Frames(90);  // the camera flies to the bench
  auto& build = Find<game::BuildCanvas>();
  ASSERT_TRUE(build.chainWheelNewIcon->ActiveSelf());
  EXPECT_FALSE(build.propellerNewIcon->ActiveSelf());
  ClickOn(build.chainWheelRightButton->GetSceneObject());
  EXPECT_FALSE(build.chainWheelNewIcon->ActiveSelf());
  EXPECT_EQ(engine::PlayerStore::GetString(game::Constants::KEY_CHAIN), "ChainT2");
  EXPECT_FALSE(engine::PlayerStore::HasKey(game::Constants::KEY_COMPONENT_UNLOCKED));

  ClickOn(build.GetSceneObject().GetTransform().Find("Sheet/Done")->GetSceneObject());
  Frames(90);  // the camera flies back to the standing point
  WalkOutOfTheDoor();
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(game::Bicycle::Instance()->Configuration->ChainWheel()->id, "ChainT2");
}

TEST_F(GameLoopTest, TheGameOverButtonPlaysTheEndingsShotsAndCaptionsAndReturnsToTheShed) {
  FlyToACompletingLanding();
  ASSERT_FALSE(HasFatalFailure());
  ClickOn(Find<game::GameplayCanvas>().landedScreen->gameOverButton->GetSceneObject());
  // Every camera placement and caption the ending shows, in order, until the shed loads.
  std::vector<std::string> shots;
  bool thanked = false;
  for (int frame = 0; frame < 30 * 30 && ActiveScene().Name() != game::GameManager::MAIN_MENU_SCENE_NAME; ++frame) {
    Frames(1);
    const game::EndingCutscene* ending = ActiveScene().FindObjectOfType<game::EndingCutscene>();
    const engine::Camera* camera = engine::Camera::Main();
    if (!ending || !camera) continue;
    EXPECT_FALSE(game::Bicycle::Instance()->GetSceneObject().ActiveSelf()) << "the flight hides for the ending";
    EXPECT_FALSE(game::Bicycle::Instance()->gameplayCanvas->ActiveSelf());
    EXPECT_EQ(ActiveScene().FindObjectOfType<game::Havrel>(), nullptr);
    const engine::Transform* parent = camera->GetTransform().Parent();
    const std::string shot = parent ? parent->GetSceneObject().Name() : "";
    if (shots.empty() || shots.back() != shot) shots.push_back(shot);
    thanked = thanked || ending->labelB->ActiveSelf();
  }
  EXPECT_EQ(shots, (std::vector<std::string>{"Shot1Wrapper", "Shot2Wrapper", "Shot1Wrapper"}));
  EXPECT_TRUE(thanked);
  PlayUntilSceneShows(game::GameManager::MAIN_MENU_SCENE_NAME);
  ASSERT_FALSE(HasFatalFailure());
  ExpectTheShedAfterTheEnd();
}

// The flight must never be hidden with nothing to show instead: that left the player on an empty slope.
TEST_F(GameLoopTest, WithoutAnEndingTemplateTheGameOverButtonStillLeadsToTheShed) {
  FlyToACompletingLanding();
  ASSERT_FALSE(HasFatalFailure());
  game::Bicycle::Instance()->endingCutscene = nullptr;
  ClickOn(Find<game::GameplayCanvas>().landedScreen->gameOverButton->GetSceneObject());
  EXPECT_TRUE(game::Bicycle::Instance()->GetSceneObject().ActiveSelf());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Bicycle: no endingCutscene to play; back to the shed"));
  PlayUntilSceneShows(game::GameManager::MAIN_MENU_SCENE_NAME);
  ASSERT_FALSE(HasFatalFailure());
  ExpectTheShedAfterTheEnd();
}

}  // namespace
}  // namespace flow_test
