/*
 * Starts the game from scene 0 with the main menu named as the first scene, fits a propeller at
 * the shed's bench through the screen's own buttons, then goes to the gameplay scene and checks
 * the bicycle there. The test never hands the part over itself, so the scene wiring is covered
 * along with the screen. The unlocks have to be stored before scene 0 loads, and frames are
 * stepped between actions because loads and fades advance with them.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/MainThreadQueue.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "game/bicycle/Bicycle.h"
#include "game/bicycle/BicycleParts.h"
#include "game/camera/CameraEffects.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameScenes.h"
#include "game/flow/StartupFlow.h"
#include "game/shed/BuildCanvas.h"
#include "game/shed/BuildInteractable.h"
#include "tests/game/shed/BuildFixture.h"

namespace {

using game::BuildCanvas;

// The shipped shed scene reached through the start-up scene, and the flight it leads to.
class BuildBenchSceneTest : public shed_test::BuildFixture {
 protected:
  // A failed ASSERT in the base SetUp only returns from that function, so the failure is asked for
  // before the registry is used.
  void SetUp() override {
    BuildFixture::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(game::GameScenes::Register(*engine, registry));
  }
  // The override is reached through a static call, so it would carry over into the next test if it
  // were not cleared. Background tasks are waited for while the engine still exists, and the queue
  // is emptied last.
  void TearDown() override {
    game::StartupFlow::FirstSceneOverride().clear();
    engine->Tasks().WaitIdle();
    BuildFixture::TearDown();
    engine::MainThreadQueue::Discard();
  }

  // The name alone is not enough, as a load may still be pending. The check comes before the step,
  // so a scene that is already active costs no frame.
  bool StepUntilScene(const std::string& name, int limit = 300) {
    for (int frame = 0; frame < limit; ++frame) {
      if (engine->Scenes().ActiveScene().Name() == name && !engine->Scenes().IsLoadPending()) return true;
      StepFrames(1);
    }
    return false;
  }
};

TEST_F(BuildBenchSceneTest, APartFittedAtTheBenchFliesInTheNextAttempt) {
  StoreUnlocked(1, 0, 0);
  game::StartupFlow::FirstSceneOverride() = game::GameManager::MAIN_MENU_SCENE_NAME;
  ASSERT_TRUE(engine->Scenes().LoadScene(0));
  engine->Scenes().ProcessPendingLoad();
  ASSERT_TRUE(StepUntilScene(game::GameManager::MAIN_MENU_SCENE_NAME));
  StepFrames(3);

  auto* bench = engine::FindObjectOfType<game::BuildInteractable>();
  auto* screen = engine::FindObjectOfType<BuildCanvas>();
  ASSERT_NE(bench, nullptr);
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(bench->canvas.Get(), screen);
  ASSERT_NE(screen->RTCamera.Get(), nullptr);
  // The picture camera draws only the sketch, and only on request; the shed's camera never sees the sketch.
  EXPECT_FALSE(screen->RTCamera->GetSceneObject().ActiveSelf());
  // Equality rather than a bit test: one more layer in the mask would fail here.
  EXPECT_EQ(screen->RTCamera->cullingMask, 1 << game::BuildManager::SKETCH_LAYER);
  EXPECT_EQ(engine::Camera::Main()->cullingMask & (1 << game::BuildManager::SKETCH_LAYER), 0);
  auto* canvas = screen->GetComponent<engine::Canvas>();
  EXPECT_FALSE(canvas->Enabled()) << "the screens start hidden";
  ASSERT_EQ(screen->progressBars.size(), 6u);
  const game::BuildManager* manager = game::BuildManager::Instance();
  ASSERT_NE(manager, nullptr);
  ASSERT_EQ(manager->ModelInstances().size(), 4u);
  for (const auto& model : manager->ModelInstances()) EXPECT_EQ(model->Layer(), game::BuildManager::SKETCH_LAYER);

  bench->EnterInteractionMode();
  StepFrames(1);
  EXPECT_TRUE(canvas->Enabled());
  // From index 0 to 1, the highest unlocked propeller, which is PropellerT2.
  screen->propellerrightButton->onClick.Invoke();
  EXPECT_EQ(screen->propellerIndex, 1);
  screen->GetSceneObject()
      .GetTransform()
      .Find("Sheet/Done")
      ->GetSceneObject()
      .GetComponent<engine::Button>()
      ->onClick.Invoke();
  StepFrames(1);
  EXPECT_FALSE(canvas->Enabled());

  // The door's request is dropped while the shed's opening fade runs.
  for (int frame = 0; game::CameraEffects::OfMainCamera() && game::CameraEffects::OfMainCamera()->IsFading(); ++frame) {
    // Bounds the wait, so a fade that never ends fails the test instead of hanging it.
    ASSERT_LT(frame, 100);
    StepFrames(1);
  }
  game::GameManager::Instance()->GoToGameplayScene();
  ASSERT_TRUE(StepUntilScene(game::GameManager::GAMEPLAY_SCENE_NAME));
  StepFrames(2);
  const game::Bicycle* bike = game::Bicycle::Instance();
  ASSERT_NE(bike, nullptr);
  ASSERT_NE(bike->Parts()->PropellerModel(), nullptr);
  EXPECT_EQ(bike->Parts()->PropellerModel()->Name(), "PropellerT2");
}

}  // namespace
