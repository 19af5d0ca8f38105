#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundRecipe.h"
#include "engine/core/Rotation.h"
#include "engine/reflect/Prefab.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/audio/MenuAudioManager.h"
#include "game/camera/CameraEffects.h"
#include "game/core/Constants.h"
#include "game/flow/GameManager.h"
#include "game/progress/PrefsManager.h"
#include "game/shed/BuildInteractable.h"
#include "game/shed/ExitInteractable.h"
#include "game/shed/FlashlightInteractable.h"
#include "game/shed/GramophoneInteractable.h"
#include "game/shed/SettingsInteractable.h"
#include "game/shed/ShedDoor.h"
#include "game/shed/ViewpointLink.h"
#include "game/ui/common/MenuCanvas.h"
#include "tests/game/shed/ShedFixture.h"

namespace shed_test {
namespace {

using engine::Vector3;

class ShedInteractionTest : public ShedFixture {
 protected:
  void BeforeLoad() override {
    // The start-up scene's manager, kept across the load into the shed.
    Create("Game Manager").AddComponent<game::GameManager>().LookAtBuildPlanWhenEnteringWorkshop = lookAtPlan;
    // No output: the sources keep their clocks, so sounds play and end. The short cues are synthesised.
    engine::AudioSettings silent;
    silent.output = engine::AudioOutput::None;
    engine->AddSystem<engine::AudioSystem>(silent);
    for (const char* cue : {"sounds/shed/Door", "sounds/shed/Flashlight"})
      registry.Find<engine::SoundRecipe>(cue)->Synthesise();
  }
  void SetUp() override {
    ShedFixture::SetUp();
    if (HasFatalFailure()) return;
    bench = &Get<game::BuildInteractable>("/Workbench");
    radio = &Get<game::SettingsInteractable>("/Radio");
    // The shed's fade from black is over, and the first tap is no double tap.
    Frames(30);
  }
  // A bare screen stands in for the settings screen, so these tests see the shed's own rules alone.
  game::MenuCanvas& GiveRadioAScreen() {
    engine::SceneObject& object = Create("Settings Screen");
    object.AddComponent<engine::RectTransform>();
    object.AddComponent<engine::Canvas>();
    object.AddComponent<engine::CanvasGroup>();
    auto& screen = object.AddComponent<game::MenuCanvas>();
    radio->canvas = &screen;
    screen.interactable = radio;
    return screen;
  }
  bool ScreenShown(const game::MenuCanvas& screen) const { return screen.GetComponent<engine::Canvas>()->Enabled(); }
  Vector3 RigEuler() const { return rig->GetTransform().LocalEulerAngles(); }

  bool lookAtPlan = false;
  game::BuildInteractable* bench = nullptr;
  game::SettingsInteractable* radio = nullptr;
};

// While one object holds the shed the others refuse; on closing, the others answer at once and the closing
// object itself from the next frame on, so the tap that closed it cannot open it again.
TEST_F(ShedInteractionTest, AnOpenScreenLocksTheRestOfTheShedUntilItCloses) {
  game::MenuCanvas& settings = GiveRadioAScreen();
  Tap(*radio);
  ASSERT_TRUE(input->IsUsingInteractable());
  EXPECT_TRUE(ScreenShown(settings));
  EXPECT_TRUE(settings.GetComponent<engine::CanvasGroup>()->interactable);
  EXPECT_FALSE(input->FlashlightAllowed());
  EXPECT_FALSE(rig->Enabled());

  bench->Interact();
  EXPECT_FALSE(bench->viewpointLink->ViewpointActive());

  // The screen's close button, and in the same frame a click on the radio again: its collider is still off.
  settings.ExitCanvas();
  EXPECT_FALSE(ScreenShown(settings));
  EXPECT_FALSE(settings.GetComponent<engine::CanvasGroup>()->interactable);
  EXPECT_TRUE(input->FlashlightAllowed());
  ClickNow(TapPoint(*radio));
  EXPECT_FALSE(input->IsUsingInteractable());
  Frames(1);
  ClickNow(TapPoint(*radio));
  EXPECT_TRUE(input->IsUsingInteractable());
  EXPECT_TRUE(ScreenShown(settings));
}

TEST_F(ShedInteractionTest, AfterTheSettingsCloseTheBenchAnswersAtOnce) {
  game::MenuCanvas& settings = GiveRadioAScreen();
  Tap(*radio);
  ASSERT_TRUE(input->IsUsingInteractable());
  settings.ExitCanvas();
  bench->Interact();
  EXPECT_TRUE(bench->viewpointLink->ViewpointActive());
  EXPECT_TRUE(input->IsUsingInteractable());
}

// A tap on the interface belongs to the interface, also when the button it pressed closed its screen before
// the tap is reported: the room behind the button must not answer it.
TEST_F(ShedInteractionTest, ATapThatBeganOnTheInterfaceNeverReachesTheRoom) {
  engine::SceneObject& cover = Create("Cover");
  auto& rect = cover.AddComponent<engine::RectTransform>();
  rect.anchorMin = engine::Vector2(0.0f, 0.0f);
  rect.anchorMax = engine::Vector2(1.0f, 1.0f);
  rect.sizeDelta = engine::Vector2(0.0f, 0.0f);
  cover.AddComponent<engine::Canvas>();
  cover.AddComponent<engine::Image>().raycastTarget = true;
  Frames(1);
  LookAt(TapPoint(*radio));
  const engine::Vector2 onRadio = ScreenPoint(TapPoint(*radio));

  TapAt(onRadio);
  EXPECT_FALSE(input->IsUsingInteractable());

  state.PointerDown(TAP_FINGER, onRadio, false);
  Frames(1);
  cover.SetActive(false);  // the pressed button closes its screen
  state.PointerUp(TAP_FINGER, onRadio);
  Frames(1);
  EXPECT_FALSE(input->IsUsingInteractable());

  Frames(30);  // no double tap
  GiveRadioAScreen();
  TapAt(onRadio);
  EXPECT_TRUE(input->IsUsingInteractable());
}

// A screen without its canvas opens nothing: it says so, and the shed stays free.
TEST_F(ShedInteractionTest, ObjectsWhoseScreensAreMissingOpenNothing) {
  radio->canvas.Reset();
  Tap(*radio);
  EXPECT_FALSE(input->IsUsingInteractable());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Message,
                           "/Radio: SettingsInteractable has no screen or viewpoint yet; the tap opens nothing"));
}

TEST_F(ShedInteractionTest, ClosingBeforeArrivalKeepsTheViewAndAfterArrivalFacesTheObjectLevel) {
  // The bench off to one side of the view, which looks a little down.
  rig->GetTransform().SetLocalEulerAngles(Vector3(10.0f, 160.0f, 0.0f));
  Frames(1);
  game::ViewpointLink& link = *bench->viewpointLink;
  TapOn(TapPoint(*bench));
  Steps(40);
  ASSERT_GT(link.Factor(), 0.0f);
  ASSERT_LT(link.Factor(), 1.0f);
  EXPECT_FALSE(rig->Enabled());
  bench->ExitInteractionMode();
  EXPECT_TRUE(rig->Enabled());
  EXPECT_NEAR(RigEuler().x, 10.0f, 1e-3f);
  EXPECT_NEAR(RigEuler().y, 160.0f, 1e-3f);
  // The camera flies back to the operator and stays there.
  Steps(60);
  EXPECT_EQ(link.Factor(), 0.0f);
  EXPECT_NEAR(glm::length(camera->GetTransform().Position() - rig->GetTransform().Position()), 0.0f, 1e-3f);

  Frames(2);
  TapOn(TapPoint(*bench));
  // 84 steps of 0.012 in single precision take one more to settle at 1.
  Steps(86);
  ASSERT_EQ(link.Factor(), 1.0f);
  const engine::Transform& viewpoint = link.viewPoint->GetTransform();
  EXPECT_NEAR(glm::length(camera->GetTransform().Position() - viewpoint.Position()), 0.0f, 1e-4f);
  EXPECT_NEAR(engine::Rotation::Angle(camera->GetTransform().Rotation(), viewpoint.Rotation()), 0.0f, 0.05f);
  // The build plan glows at its brightest once the camera is there.
  const auto& plan = *bench->bikePlanRenderer;
  EXPECT_NEAR(const_cast<engine::MeshRenderer&>(plan).OwnMaterial().emission.r, bench->activePaperEmission.r, 1e-5f);
  bench->ExitInteractionMode();
  const Vector3 toBench = bench->GetTransform().Position() - rig->GetTransform().Position();
  EXPECT_NEAR(RigEuler().x, 0.0f, 1e-3f);
  EXPECT_NEAR(glm::dot(glm::normalize(Vector3(toBench.x, 0.0f, toBench.z)), rig->GetTransform().Forward()), 1.0f,
              1e-5f);
  Steps(90);
  EXPECT_NEAR(const_cast<engine::MeshRenderer&>(plan).OwnMaterial().emission.r, bench->inactivePaperEmission.r, 1e-5f);
}

// The labels fade in only when the camera looks nearly straight at their object.
TEST_F(ShedInteractionTest, ALabelIsInvisible30DegreesOffAndAt80PercentStraightAhead) {
  engine::Text* label = bench->textObject.Get();
  ASSERT_NE(label, nullptr) << "the bench has its floating label";
  engine::Text* subtitle = bench->subtitleObject.Get();
  ASSERT_NE(subtitle, nullptr);
  const Vector3 eye = rig->GetTransform().Position();
  const Vector3 toBench = bench->GetTransform().Position() - eye;
  LookAt(bench->GetTransform().Position());
  EXPECT_NEAR(label->GetColor().a, 0.8f, 1e-4f);
  EXPECT_NEAR(subtitle->GetColor().a, 0.8f, 1e-4f);
  const engine::Color tint = label->GetColor();
  const Vector3 turned = engine::Rotation::AngleAxis(30.0f, Vector3(0.0f, 1.0f, 0.0f)) * toBench;
  LookAt(eye + turned);
  EXPECT_EQ(label->GetColor().a, 0.0f);
  EXPECT_EQ(subtitle->GetColor().a, 0.0f);
  // Only the alpha fades.
  EXPECT_EQ(engine::Vector3(label->GetColor()), engine::Vector3(tint));
}

TEST_F(ShedInteractionTest, WithoutANewPartTheBenchShowsNoSubtitle) {
  EXPECT_TRUE(bench->textObject->GetSceneObject().ActiveInHierarchy());
  EXPECT_FALSE(bench->subtitleObject->GetSceneObject().ActiveSelf());
  EXPECT_FALSE(bench->isNewCompUnlocked);
}

class ShedNewPartTest : public ShedInteractionTest {
 protected:
  void BeforeLoad() override {
    game::PrefsManager::SaveString(game::Constants::KEY_COMPONENT_UNLOCKED, "PropellerT2");
    ShedInteractionTest::BeforeLoad();
  }
};

// A part unlocked in flight and not yet seen on the bench shows under the bench's name, but not while the
// camera is at the bench.
TEST_F(ShedNewPartTest, TheBenchSubtitleShowsANewPartOnlyAwayFromTheBench) {
  engine::SceneObject& subtitle = bench->subtitleObject->GetSceneObject();
  EXPECT_TRUE(bench->isNewCompUnlocked);
  EXPECT_TRUE(subtitle.ActiveInHierarchy());
  bench->viewpointLink->SetViewpointActive(true);
  EXPECT_FALSE(subtitle.ActiveInHierarchy());
  EXPECT_FALSE(bench->textObject->GetSceneObject().ActiveSelf());
  // Seen on the bench: the flag is gone by the time the camera leaves.
  game::PrefsManager::DeleteKey(game::Constants::KEY_COMPONENT_UNLOCKED);
  bench->viewpointLink->SetViewpointActive(false);
  EXPECT_TRUE(bench->textObject->GetSceneObject().ActiveSelf());
  EXPECT_FALSE(subtitle.ActiveSelf());
}

TEST_F(ShedInteractionTest, TheDoorSwingsOpenAndTheFlightLoads0Point7SecondsLater) {
  auto& exit = Get<game::ExitInteractable>("/Exit Door");
  game::ShedDoor& door = *exit.door;
  game::CameraEffects* fade = game::CameraEffects::OfMainCamera();
  ASSERT_NE(fade, nullptr);
  ASSERT_FALSE(fade->IsFading());

  // Not while the bench is in use.
  Tap(*bench);
  exit.Interact();
  Frames(30);
  EXPECT_TRUE(bench->viewpointLink->ViewpointActive());
  EXPECT_FALSE(door.opening);
  EXPECT_FALSE(fade->IsFading());
  bench->ExitInteractionMode();
  Steps(90);  // the camera is back

  EXPECT_FALSE(exit.doorSound->IsPlaying());
  Tap(exit);
  EXPECT_TRUE(exit.doorSound->IsPlaying());
  EXPECT_TRUE(door.opening);
  EXPECT_TRUE(input->IsUsingInteractable());
  // 0.7 s of game time: 35 steps; the tap's own frame already ran.
  Steps(33);
  EXPECT_FALSE(fade->IsFading());
  Steps(2);
  EXPECT_TRUE(fade->IsFading());
  EXPECT_EQ(fade->FadeMode(), game::Enums::FadeMode::FadeIn);
  Steps(16);
  EXPECT_GE(door.openFactor, 1.0f - 1e-6f);
  EXPECT_NEAR(engine::Rotation::Angle(door.GetTransform().Rotation(), engine::Rotation::Euler(-180.0f, 12.0f, 0.0f)),
              0.0f, 0.01f);
  // It swings out of the shed: the leaf's free edge has left the wall outward.
  const engine::Transform& leaf = door.GetTransform().GetChild(0);
  EXPECT_GT(leaf.TransformPoint(Vector3(-1.1f, 1.0f, 0.0f)).z, exit.GetTransform().Position().z + 0.2f);
  const char* loading = "GameManager: loading the scene \"Gameplay\"";
  for (int step = 0; step < 60 && !log.Contains(engine::LogLevel::Message, loading); ++step) Steps(1);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Message, loading));
}

TEST_F(ShedInteractionTest, TheFlashlightPropHangsOnItsHookExactlyWhileTheLightIsOff) {
  auto& hook = Get<game::FlashlightInteractable>("/Flashlight Hook");
  engine::SceneObject& prop = *hook.FlashlightObject;
  ASSERT_TRUE(prop.ActiveSelf());
  EXPECT_FALSE(input->flashlightAudio->IsPlaying());
  input->ToggleFlashlight();
  EXPECT_TRUE(input->flashlightAudio->IsPlaying());
  EXPECT_FALSE(prop.ActiveSelf());
  input->ToggleFlashlight();
  EXPECT_TRUE(prop.ActiveSelf());
  // A screen that switches the light off raises no toggle: the prop stays in the player's hand. It clicks.
  input->ToggleFlashlight();
  input->flashlightAudio->Stop();
  Tap(*bench);
  EXPECT_TRUE(input->flashlightAudio->IsPlaying());
  EXPECT_FALSE(input->FlashlightActive());
  EXPECT_FALSE(prop.ActiveSelf());
  bench->ExitInteractionMode();
  input->ToggleFlashlight();
  input->ToggleFlashlight();
  EXPECT_TRUE(prop.ActiveSelf());
}

TEST_F(ShedInteractionTest, TheGramophoneStaysSilentWithoutTheMenusAudio) {
  auto& gramophone = Get<game::GramophoneInteractable>("/Gramophone");
  engine->DestroyImmediate(game::MenuAudioManager::Instance()->GetSceneObject());
  Tap(gramophone);
  Frames(2);
  Tap(gramophone);
  EXPECT_FALSE(gramophone.resetingNeedle);
  EXPECT_FALSE(input->IsUsingInteractable());
  int said = 0;
  for (const std::string& text : log.Texts(engine::LogLevel::Message))
    said += text == "GramophoneInteractable finds no menu audio manager; the record does not play";
  EXPECT_EQ(said, 1);
}

TEST_F(ShedInteractionTest, TheGramophonePlaysItsRecordOnceTheNeedleIsBackAndNotWithTheSoundOff) {
  auto& gramophone = Get<game::GramophoneInteractable>("/Gramophone");
  engine::AudioSource& horn = *gramophone.audioSource;
  // A two-second record instead of the piece, which only a synthesis would fill.
  engine::AudioClip record;
  record.SetSamples(1, 1000, std::vector<int16_t>(2000, 100));
  horn.clip = &record;
  ASSERT_TRUE(game::MenuAudioManager::Instance()->AudioOn());
  Tap(gramophone);
  EXPECT_TRUE(gramophone.resetingNeedle);
  EXPECT_FALSE(horn.IsPlaying());
  EXPECT_FALSE(input->IsUsingInteractable());
  Frames(31);
  ASSERT_TRUE(horn.IsPlaying());
  EXPECT_FALSE(gramophone.resetingNeedle);
  // While it plays a tap does nothing; the needle follows the record and the record spins up.
  Tap(gramophone);
  EXPECT_FALSE(gramophone.resetingNeedle);
  Frames(15);
  EXPECT_NEAR(gramophone.musicProgress, horn.Time() / record.Length(), 0.02f);
  EXPECT_GT(gramophone.musicProgress, 0.2f);
  EXPECT_GT(gramophone.recordSpinVelocity, 0.2f);
  Frames(45);
  EXPECT_FALSE(horn.IsPlaying());
  EXPECT_EQ(gramophone.targetRecordSpinVelocity, 0.0f);

  game::MenuAudioManager::Instance()->ToggleAudio();
  Tap(gramophone);
  EXPECT_FALSE(gramophone.resetingNeedle);
  game::MenuAudioManager::Instance()->ToggleAudio();
  Tap(gramophone);
  EXPECT_TRUE(gramophone.resetingNeedle);
}

class ShedEntryTest : public ShedInteractionTest {
 protected:
  void BeforeLoad() override {
    lookAtPlan = true;
    ShedInteractionTest::BeforeLoad();
  }
};

TEST_F(ShedInteractionTest, AnOrdinaryEntryKeepsTheRigsAuthoredView) {
  const auto* prefab = registry.Find<engine::Prefab>("prefabs/shed/CameraRig");
  ASSERT_NE(prefab, nullptr);
  const Vector3 authored = prefab->Root().GetTransform().LocalEulerAngles();
  // Nothing has turned the view since the shed opened.
  EXPECT_NEAR(RigEuler().x, authored.x, 1e-3f);
  EXPECT_NEAR(RigEuler().y, authored.y, 1e-3f);
}

TEST_F(ShedEntryTest, ComingBackFromAFlightFacesTheBuildPlanOnce) {
  EXPECT_NEAR(RigEuler().x, 6.0f, 1e-3f);
  EXPECT_NEAR(RigEuler().y, 180.0f, 1e-3f);
  EXPECT_FALSE(game::GameManager::Instance()->LookAtBuildPlanWhenEnteringWorkshop);
}

}  // namespace
}  // namespace shed_test

namespace shed_test {
namespace {

struct AspectCase {
  int width, height;
  float rise;
};

class ShedScreenAspectTest : public ShedFixture, public ::testing::WithParamInterface<AspectCase> {
 protected:
  void BeforeLoad() override { engine::Screen::SetSize(GetParam().width, GetParam().height); }
};

// Narrower screens than 16:9 see the bench from higher up, so that it fits the view.
TEST_P(ShedScreenAspectTest, TheBenchViewpointRisesOnNarrowScreensOnly) {
  const auto* prefab = registry.Find<engine::Prefab>("prefabs/shed/Workbench");
  ASSERT_NE(prefab, nullptr);
  const engine::Transform* authored = prefab->Root().GetTransform().Find("Viewpoint");
  ASSERT_NE(authored, nullptr);
  const auto& bench = Get<game::BuildInteractable>("/Workbench");
  const float rise = bench.viewpointLink->viewPoint->GetTransform().LocalPosition().y - authored->LocalPosition().y;
  EXPECT_NEAR(rise, GetParam().rise, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(Screens, ShedScreenAspectTest,
                         ::testing::Values(AspectCase{1024, 768, 0.1481481f}, AspectCase{1280, 720, 0.0f},
                                           AspectCase{2560, 1080, 0.0f}));

}  // namespace
}  // namespace shed_test
