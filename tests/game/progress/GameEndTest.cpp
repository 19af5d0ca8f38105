#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/reflect/Instantiate.h"
#include "engine/reflect/Prefab.h"
#include "engine/render/Camera.h"
#include "engine/text/Localization.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/bicycle/AI_AttemptLanded.h"
#include "game/camera/CameraDriver.h"
#include "game/core/Constants.h"
#include "game/progress/AI_GameEnd.h"
#include "game/progress/DataManager.h"
#include "game/progress/EndingCutscene.h"
#include "game/progress/Havrel.h"
#include "game/progress/PrefsManager.h"
#include "game/progress/Varnok.h"
#include "game/world/SO_LevelData.h"
#include "tests/game/bicycle/FlightFixture.h"

namespace game_end_test {
namespace {

using engine::Vector3;
using game::AI_GameEnd;
using game::Constants;
using game::PrefsManager;

// Completing landings on flat ground: the bicycle hovers from its take-off (no gravity), is carried past a short
// completion distance and lets the rear wheel come down there, as a landing does.
class GameEndTest : public bicycle_test::FlightFixture {
 protected:
  static constexpr float COMPLETION_DISTANCE = 20.0f;

  bool WithWorld() const override { return false; }
  void SetUp() override {
    FlightFixture::SetUp();
    game::DataManager::Instance()->LevelData->LevelCompletedDistance = COMPLETION_DISTANCE;
    records->onAttemptLanded.Subscribe([this](float, float, Vector3, bool, game::SO_BicycleComponent*, bool) {
      landedAtX = records->GetTransform().Position().x;
    });
  }

  // Takes off, flies `distance` metres and touches down at `speed` m/s forward; returns once it has landed.
  void LandAfter(float distance, float speed = 0.0f) {
    bike->ResetBicycle();
    body->SetUseGravity(true);
    Steps(40);
    ASSERT_TRUE(bike->IsOnGround());
    const Vector3 ground = bike->GetTransform().Position();
    body->SetUseGravity(false);
    bike->GetTransform().SetPosition(ground + Vector3(0.0f, 2.0f, 0.0f));
    body->SetVelocity(Vector3(0.0f));
    bike->TogglePropulsionMode(false);
    Steps(5);
    bike->GetTransform().SetPosition(ground + Vector3(distance, 0.3f, 0.0f));
    body->SetVelocity(Vector3(speed, 0.0f, 0.0f));
    body->SetUseGravity(true);
    for (int step = 0; step < 100 && !bike->AttemptEnded(); ++step) Steps(1);
    ASSERT_TRUE(bike->Landed());
  }
  AI_GameEnd* Autopilot() const { return bike->GetSceneObject().GetComponent<AI_GameEnd>(); }
  // The state the character is in or fading into.
  static std::string Heading(const engine::Animator& animator) {
    return std::string(animator.IsInTransition() ? animator.NextStateName() : animator.CurrentStateName());
  }

  // Where the records stood when the last landing was announced.
  float landedAtX = 0.0f;
};

TEST_F(GameEndTest, TheBicycleRidesUpAtWalkingSpeedAndStopsOnceBesideTheAeroplane) {
  // Faster than the held speed at first.
  LandAfter(COMPLETION_DISTANCE + 5.0f, 6.0f);
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_TRUE(PrefsManager::GetBool(Constants::KEY_GAME_COMPLETED));
  EXPECT_EQ(PrefsManager::GetInt(Constants::KEY_CUSTOMIZATION_SCARF), 1);
  EXPECT_FALSE(bike->CanCrash());
  AI_GameEnd* autopilot = Autopilot();
  ASSERT_NE(autopilot, nullptr);
  EXPECT_EQ(bike->GetSceneObject().GetComponent<game::AI_AttemptLanded>(), nullptr) << "a record, but the ending's";
  game::Havrel* havrel = records->HavrelInstance();
  ASSERT_NE(havrel, nullptr);
  EXPECT_EQ(autopilot->havrel.Get(), havrel);
  const Vector3 plane = havrel->GetTransform().Position();
  EXPECT_NEAR(plane.x, landedAtX + 20.0f, 0.01f);
  EXPECT_EQ(plane.z, 53.0f);

  int stops = 0;
  autopilot->onBicycleStopped.Subscribe([&stops] { ++stops; });
  const float stopAt = plane.x - AI_GameEnd::STOP_DISTANCE;
  // Short of the stopping point it pedals exactly when the last step's forward speed was at most 4.
  int pedalling = 0, coasting = 0;
  while (bike->GetTransform().Position().x <= stopAt) {
    const float speed = physics->ForwardSpeed();
    Steps(1);
    if (bike->GetTransform().Position().x > stopAt) break;
    ASSERT_EQ(controls->GoForward(), speed <= AI_GameEnd::HOLD_SPEED) << "at speed " << speed;
    (controls->GoForward() ? pedalling : coasting) += 1;
    ASSERT_LT(pedalling + coasting, 50 * 30) << "never reached the aeroplane";
  }
  EXPECT_GT(pedalling, 0);
  EXPECT_GT(coasting, 0) << "it never got past the held speed";
  // The autopilot sees the passing in its next step.
  EXPECT_EQ(stops, 0);
  Steps(1);
  EXPECT_EQ(stops, 1);
  EXPECT_TRUE(autopilot->StopTriggered());
  EXPECT_FALSE(controls->GoForward());
  // The damping goes on every step; the stop is not raised again.
  Steps(100);
  EXPECT_EQ(stops, 1);
  EXPECT_FALSE(controls->GoForward());
  EXPECT_LT(body->Velocity().x, 0.5f);
}

TEST_F(GameEndTest, TheCharacterClapsAtOnceAndGivesTheThumbsUpTwoSecondsLater) {
  LandAfter(COMPLETION_DISTANCE + 5.0f);
  ASSERT_FALSE(HasFatalFailure());
  game::Varnok* varnok = records->HavrelInstance()->varnok.Get();
  ASSERT_NE(varnok, nullptr);
  const engine::Animator& animator = *varnok->Animator();
  ASSERT_TRUE(RunUntil([&] { return Autopilot()->StopTriggered(); }, 20.0f));
  const float stopped = engine::Time::GameTime();
  Frames(1);
  EXPECT_EQ(Heading(animator), varnok->TRIGGER_CLAP);
  // It watches the bicycle: facing it, turned about the vertical only.
  const Vector3 toBike = bike->GetTransform().Position() - varnok->GetTransform().Position();
  const Vector3 facing = varnok->GetTransform().Forward();
  EXPECT_NEAR(facing.y, 0.0f, 1e-4f);
  EXPECT_GT(glm::dot(glm::normalize(Vector3(toBike.x, 0.0f, toBike.z)), facing), 0.999f);
  RunUntil([&] { return engine::Time::GameTime() >= stopped + game::Varnok::THUMBS_UP_DELAY - 0.1f; }, 3.0f);
  EXPECT_NE(Heading(animator), game::Varnok::TRIGGER_THUMBS_UP);
  RunUntil([&] { return engine::Time::GameTime() >= stopped + game::Varnok::THUMBS_UP_DELAY + 0.1f; }, 1.0f);
  EXPECT_EQ(Heading(animator), game::Varnok::TRIGGER_THUMBS_UP);
}

TEST_F(GameEndTest, AResetDuringTheCelebrationTakesTheAeroplaneAwayAndTheGameCompletesOnlyOnce) {
  LandAfter(COMPLETION_DISTANCE + 5.0f);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(RunUntil([&] { return Autopilot()->StopTriggered(); }, 20.0f));
  Frames(10);
  bike->ResetBicycle();
  EXPECT_EQ(records->HavrelInstance(), nullptr);
  Frames(1);
  EXPECT_EQ(ActiveScene().FindObjectOfType<game::Havrel>(true), nullptr);
  EXPECT_EQ(Autopilot(), nullptr);
  EXPECT_TRUE(bike->CanCrash());

  // Completed for good: a longer landing is an ordinary record, with no aeroplane and no ending.
  LandAfter(COMPLETION_DISTANCE + 30.0f);
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(Autopilot(), nullptr);
  EXPECT_EQ(records->HavrelInstance(), nullptr);
  EXPECT_NE(bike->GetSceneObject().GetComponent<game::AI_AttemptLanded>(), nullptr);
  EXPECT_TRUE(PrefsManager::GetBool(Constants::KEY_GAME_COMPLETED));
}

// The ending's steps on the shipped ending object, placed beside the flight's main camera.
class EndingCutsceneTest : public GameEndTest {
 protected:
  void SetUp() override {
    GameEndTest::SetUp();
    const auto* prefab = registry.Find<engine::Prefab>("prefabs/ending/EndingCutscene");
    ASSERT_NE(prefab, nullptr);
    // Its own animation stays off: the test calls the steps.
    engine::SceneObject* object = engine::Instantiate(*prefab, Vector3(0.0f), engine::Rotation::Identity());
    ASSERT_NE(object, nullptr);
    ending = object->GetComponent<game::EndingCutscene>();
    ending->endingCutsceneRoot->GetComponent<engine::Animator>()->SetEnabled(false);
    camera = engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
  }
  // Under the wrapper, at its origin, looking back along its -z.
  void ExpectCameraIn(const engine::SceneObject& wrapper, float fieldOfView) const {
    const engine::Transform& view = camera->GetTransform();
    EXPECT_EQ(view.Parent(), &wrapper.GetTransform());
    EXPECT_EQ(view.LocalPosition(), Vector3(0.0f));
    EXPECT_GT(glm::dot(view.Forward(), -wrapper.GetTransform().Forward()), 0.9999f);
    EXPECT_EQ(camera->fieldOfView, fieldOfView);
  }

  game::EndingCutscene* ending = nullptr;
  engine::Camera* camera = nullptr;
};

TEST_F(EndingCutsceneTest, TheShotsMoveTheCameraBetweenTheWrappersAndShowTheFirstCaption) {
  engine::SceneObject& labelA = *ending->labelA;
  engine::SceneObject& labelB = *ending->labelB;
  labelA.SetActive(true);
  labelB.SetActive(true);
  ending->Shot1();
  ExpectCameraIn(*ending->shot1Wrapper, 30.0f);
  EXPECT_FALSE(camera->GetSceneObject().GetComponent<game::CameraDriver>()->Enabled())
      << "the flight's camera rig must not move it any more";
  EXPECT_FALSE(labelA.ActiveSelf() || labelB.ActiveSelf());
  ending->Shot2();
  ExpectCameraIn(*ending->shot2Wrapper, 20.0f);
  EXPECT_TRUE(labelA.ActiveSelf());
  ending->Shot3();
  ExpectCameraIn(*ending->shot1Wrapper, 30.0f);
  EXPECT_FALSE(labelA.ActiveSelf());
  // The rig's follow camera moving on changes nothing now.
  Frames(3);
  ExpectCameraIn(*ending->shot1Wrapper, 30.0f);
}

TEST_F(EndingCutsceneTest, TheSecondCaptionFadesInEasedOverOneSecondOfPhysicsSteps) {
  const engine::Text& text = *ending->labelB->GetComponentInChildren<engine::Text>(true);
  ending->LabelB();
  EXPECT_TRUE(ending->labelB->ActiveSelf());
  EXPECT_NEAR(text.GetColor().a, 0.02f * 0.02f, 1e-5f);
  Steps(24);
  EXPECT_NEAR(text.GetColor().a, 0.5f * 0.5f, 1e-4f) << "alpha squared: an ease-in";
  Steps(25);
  EXPECT_NEAR(text.GetColor().a, 1.0f, 1e-4f);
  Steps(10);
  EXPECT_EQ(text.GetColor(), engine::Color(1.0f, 1.0f, 1.0f, 1.0f)) << "white, and opaque for good";
}

// From 4:3 to 21:9 and in portrait, in every language: the panels on the screen and each caption inside its
// panel (the story's line on one line, the thank-you on at most two).
TEST_F(EndingCutsceneTest, TheCaptionsFitEveryAspectInEveryLanguage) {
  engine::Localization localization;
  ASSERT_TRUE(localization.LoadDirectory(bicycle_test::ContentDirectory() / "text").ok);
  ending->labelA->SetActive(true);
  ending->labelB->SetActive(true);
  engine::Canvas* captions = ending->labelA->GetTransform().Parent()->GetSceneObject().GetComponent<engine::Canvas>();
  ASSERT_NE(captions, nullptr);
  for (const engine::Vector2& size :
       {engine::Vector2(1280, 720), engine::Vector2(1024, 768), engine::Vector2(2560, 1080),
        engine::Vector2(1080, 1920), engine::Vector2(1170, 2532)}) {
    for (const char* locale : {"en", "cs", "de", "es", "fr"}) {
      SCOPED_TRACE(testing::Message() << locale << " " << size.x << " x " << size.y);
      ASSERT_TRUE(localization.SetSelectedLocale(locale));
      captions->UpdateLayout(size);
      for (const auto& [label, lines] : {std::pair{ending->labelA.Get(), 1}, std::pair{ending->labelB.Get(), 2}}) {
        const engine::UiRect panel = label->GetComponent<engine::RectTransform>()->ScreenRect();
        EXPECT_TRUE(panel.x >= 0.0f && panel.y >= 0.0f && panel.XMax() <= size.x && panel.YMax() <= size.y)
            << label->Name();
        engine::Text& text = *label->GetComponentInChildren<engine::Text>(true);
        ASSERT_FALSE(text.GetText().empty()) << label->Name();
        const engine::TextLayout& laidOut = text.Layout();
        EXPECT_FALSE(laidOut.overflows) << text.GetText();
        EXPECT_LE(laidOut.lineCount, lines) << text.GetText();
        // The ink may reach into the panel's margin by a letter's overhang, no further.
        const engine::Vector2 room = label->GetComponent<engine::RectTransform>()->Size();
        EXPECT_LE(laidOut.bounds.width, room.x) << text.GetText();
        EXPECT_LE(laidOut.bounds.height, room.y) << text.GetText();
      }
    }
  }
}

}  // namespace
}  // namespace game_end_test
