/*
 * Flies the bicycle through its controls and compares what the gameplay audio manager does with
 * the sources and the mixer against the state of the flight. A test brings the flight into a
 * state, lets frames or steps pass so that the manager can follow, and then reads volumes, playing
 * states or clocks. The volume of a source and the volume of the mixer are separate: switching
 * sound off acts on the mixer and pauses the music, while the loops keep their own volumes. The
 * audio setting lives in the player store, which outlasts the manager.
 */
#include "game/audio/GameplayAudioManager.h"

#include "engine/core/Lifecycle.h"
#include "engine/render/Camera.h"
#include "game/bicycle/ChainWheel.h"
#include "game/bicycle/Propeller.h"
#include "game/camera/CameraDriver.h"
#include "game/camera/FollowCamera.h"
#include "game/core/Constants.h"
#include "game/progress/PrefsManager.h"
#include "game/rider/BicycleRider.h"
#include "tests/game/audio/GameplayAudioFixture.h"

namespace audio_test {
namespace {

using game::GameplayAudioManager;

class GameplayAudioManagerTest : public GameplayAudioFixture {
 protected:
  float Volume(const engine::Ref<engine::AudioSource>& source) { return Source(source).volume; }
  float MixerVolume() {
    float decibels = 1.0f;
    EXPECT_TRUE(manager->audioMixer->GetFloat(GameplayAudioManager::VOLUME_PARAMETER, decibels));
    return decibels;
  }
  // Pedals for the given seconds of game time.
  void Pedal(float seconds) {
    // The button stays pressed afterwards, so the bicycle is still being pedalled in the steps
    // that follow. At 30 frames a second, 4 seconds are 120 frames.
    controls->SetGoForwardPressed(true);
    Frames(static_cast<int>(seconds * 30.0f));
  }
  // The music is left out because it follows rules of its own and is checked apart.
  std::vector<engine::Ref<engine::AudioSource>> Loops() const {
    return {manager->ambienceSource, manager->windSource, manager->gravelSource, manager->propellerSource,
            manager->pedalingSource};
  }
};

TEST_F(GameplayAudioManagerTest, TheFirstRunTurnsSoundOnAndAChangeHoldsForTheNextScene) {
  EXPECT_TRUE(manager->AudioOn());
  ASSERT_TRUE(engine::PlayerStore::HasKey(game::Constants::KEY_AUDIO));
  EXPECT_EQ(engine::PlayerStore::GetInt(game::Constants::KEY_AUDIO), 1);
  EXPECT_EQ(MixerVolume(), GameplayAudioManager::VOLUME_ON);

  manager->ToggleAudio();
  // Destroying the manager and instantiating the prefab again stands for a change of scene: only
  // the stored setting can carry the choice over. The old one goes first, so the two never run
  // side by side.
  engine->DestroyImmediate(manager->GetSceneObject());
  engine::SceneObject* next = engine::Instantiate(*registry.Find<engine::Prefab>(PREFAB));
  manager = next->GetComponent<GameplayAudioManager>();
  Steps(1);
  EXPECT_FALSE(manager->AudioOn());
  EXPECT_EQ(MixerVolume(), GameplayAudioManager::VOLUME_OFF);
}

TEST_F(GameplayAudioManagerTest, SoundOffPausesTheMusicAndMutesTheMixAndOnResumesWhereItWas) {
  manager->PlayMusic();
  Frames(30);
  ASSERT_TRUE(Music().IsPlaying());
  manager->ToggleAudio();
  EXPECT_FALSE(manager->AudioOn());
  EXPECT_FALSE(game::PrefsManager::GetBool(game::Constants::KEY_AUDIO));
  EXPECT_TRUE(Music().IsPaused());
  EXPECT_EQ(MixerVolume(), GameplayAudioManager::VOLUME_OFF);
  const float pausedAt = Music().Time();
  // Thirty frames are one second of playing.
  EXPECT_NEAR(pausedAt, 1.0f, 0.05f);
  // Another second goes by while paused, and the clock must not move.
  Frames(30);
  EXPECT_FLOAT_EQ(Music().Time(), pausedAt);

  manager->ToggleAudio();
  EXPECT_TRUE(game::PrefsManager::GetBool(game::Constants::KEY_AUDIO));
  EXPECT_TRUE(Music().IsPlaying());
  EXPECT_EQ(MixerVolume(), GameplayAudioManager::VOLUME_ON);
  // Fifteen frames add half a second to the paused position; a restart from the beginning would
  // read about 0.5 instead of 1.5.
  Frames(15);
  EXPECT_NEAR(Music().Time(), pausedAt + 0.5f, 0.05f);
}

TEST_F(GameplayAudioManagerTest, WithSoundOffTheMixIsLeftAlone) {
  manager->ToggleAudio();
  // A value set by hand shows up any write by the manager during the ride, which is why the
  // comparison below is exact.
  for (const auto& loop : Loops()) Source(loop).volume = 0.77f;
  Pedal(3.0f);
  for (const auto& loop : Loops()) EXPECT_EQ(Volume(loop), 0.77f) << Source(loop).GetSceneObject().Name();
}

TEST_F(GameplayAudioManagerTest, TheMusicFollowsTheSpeedAndAfterThePropellerOnlyGrows) {
  EXPECT_EQ(Volume(manager->musicSource), 0.0f);
  Pedal(4.0f);
  const float speed = body->Velocity().x;
  ASSERT_GT(speed, 5.0f);
  // The scaled speed is capped at 1 and then squared, so half of the full speed gives a volume of
  // 0.25.
  const float q = std::min(1.0f, speed * GameplayAudioManager::MUSIC_SPEED_SCALE);
  EXPECT_NEAR(Volume(manager->musicSource), q * q, 0.05f);
  EXPECT_GT(Volume(manager->gravelSource), 0.0f);
  EXPECT_GT(Volume(manager->pedalingSource), 0.0f);

  bike->TogglePropulsionMode(false);
  // Read before any step, as the base for the growth: each step adds one swell up to 1, whatever
  // the speed does.
  const float engaged = Volume(manager->musicSource);
  Steps(100);
  EXPECT_NEAR(Volume(manager->musicSource), std::min(1.0f, engaged + 100 * GameplayAudioManager::MUSIC_SWELL), 1e-3f);
}

TEST_F(GameplayAudioManagerTest, DuringAFadeToBlackTheLoopsFallSilentButTheEngagedMusic) {
  Pedal(4.0f);
  game::CameraEffects* fades = game::CameraEffects::OfMainCamera();
  ASSERT_NE(fades, nullptr);
  ASSERT_TRUE(fades->FadeIn());
  Steps(40);
  // The black has to be complete, or the silence below would prove nothing.
  ASSERT_EQ(fades->fadeOpacity, 1.0f);
  for (const auto& loop : Loops()) EXPECT_EQ(Volume(loop), 0.0f) << Source(loop).GetSceneObject().Name();
  EXPECT_EQ(Volume(manager->musicSource), 0.0f);

  bike->TogglePropulsionMode(false);
  // The music starts from the silence checked above and grows behind the black, while the loops
  // stay silent.
  const float engaged = Volume(manager->musicSource);
  Steps(10);
  EXPECT_NEAR(Volume(manager->musicSource), engaged + 10 * GameplayAudioManager::MUSIC_SWELL, 1e-4f);
  for (const auto& loop : Loops()) EXPECT_EQ(Volume(loop), 0.0f) << Source(loop).GetSceneObject().Name();
}

TEST_F(GameplayAudioManagerTest, OnceThePartsCameOffThePedalsAndThePropellerAreSilentWhateverTheSpin) {
  Pedal(4.0f);
  bike->TogglePropulsionMode(false);
  Steps(60);
  EXPECT_FALSE(Source(manager->crashSource).IsPlaying());
  parts->SetDetachablePartsConnected(false);
  // No step lies between, so the crash sound has to start within the call that detaches the parts.
  EXPECT_TRUE(Source(manager->crashSource).IsPlaying());
  Steps(2);
  // Both parts must still spin fast enough to be heard; otherwise the silence could come from low
  // speed and not from the detachment.
  ASSERT_GT(parts->chainWheel->Speed(), GameplayAudioManager::PEDALING_SPEED_MIN);
  ASSERT_GT(parts->GetPropeller()->Speed(), GameplayAudioManager::PROPELLER_SPEED_MIN);
  EXPECT_EQ(Volume(manager->pedalingSource), 0.0f);
  EXPECT_EQ(Volume(manager->propellerSource), 0.0f);
}

TEST_F(GameplayAudioManagerTest, TheRiderFallingOffPlaysTheFallOffSound) {
  Pedal(2.0f);
  EXPECT_FALSE(Source(manager->fallOffSource).IsPlaying());
  bike->EndAttemptByCrashing();
  // As with the crash, the sound starts within the call itself.
  EXPECT_TRUE(Source(manager->fallOffSource).IsPlaying());
}

TEST_F(GameplayAudioManagerTest, TheMusicStartsAtTheFirstGoPressAndStopsAtEveryResetAndAttemptEnd) {
  // Applying the setting at the scene's start set it going, silent while the bicycle stands.
  EXPECT_TRUE(Music().IsPlaying());
  EXPECT_EQ(Volume(manager->musicSource), 0.0f);
  ResetBehindFade();
  EXPECT_FALSE(Music().IsPlaying());

  controls->SetGoForwardPressed(true);
  Frames(1);
  ASSERT_TRUE(Music().IsPlaying());
  // Only the first press of an attempt starts it.
  manager->StopMusic();
  // The release needs a frame of its own, so that the next press counts as a new one.
  controls->SetGoForwardPressed(false);
  Frames(1);
  controls->SetGoForwardPressed(true);
  Frames(1);
  EXPECT_FALSE(Music().IsPlaying());

  controls->SetGoForwardPressed(false);
  // A reset makes the next press the first of a new attempt, which starts the music again.
  ResetBehindFade();
  controls->SetGoForwardPressed(true);
  Frames(1);
  ASSERT_TRUE(Music().IsPlaying());
  bike->EndAttemptByCrashing();
  EXPECT_FALSE(Music().IsPlaying());
}

TEST_F(GameplayAudioManagerTest, AStillCameraMakesNoWindAndAFastOneFullWind) {
  engine::Camera* camera = engine::Camera::Main();
  ASSERT_NE(camera, nullptr);
  // The camera held by hand, away from its driver.
  camera->GetSceneObject().GetComponent<game::CameraDriver>()->SetEnabled(false);
  // The wind volume is smoothed, so it needs many steps to die away before it is read.
  Steps(200);
  EXPECT_LT(manager->SmoothedWindVolume(), 1e-3f);
  for (int step = 0; step < 200; ++step) {
    // One equal move before each step gives the camera a steady speed; a single jump would be
    // smoothed away again.
    camera->GetTransform().SetPosition(camera->GetTransform().Position() + engine::Vector3(0.4f, 0.0f, 0.0f));
    Steps(1);
  }
  EXPECT_NEAR(manager->SmoothedWindVolume(), 1.0f, 0.01f);
  EXPECT_NEAR(Volume(manager->windSource), 1.0f, 0.01f);
}

}  // namespace
}  // namespace audio_test
