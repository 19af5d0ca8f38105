#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundRecipe.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/render/Light.h"
#include "engine/services/LocalGameServices.h"
#include "game/services/GameServiceIds.h"
#include "game/services/SocialPlatformManager.h"
#include "game/shed/Cat.h"
#include "game/shed/KeroseneLampFlare.h"
#include "game/shed/KeroseneLampLight.h"
#include "game/shed/Mimbel.h"
#include "tests/game/shed/ShedFixture.h"
#include "tests/support/TempDirectory.h"

namespace shed_test {
namespace {

using engine::LocalGameServices;
using engine::Vector2;
using game::GameServiceIds;

// The shipped shed with the game-services platform signed in on a store file, the sounds playing to no
// device, and the view scripted.
class AmbienceTest : public ShedFixture {
 protected:
  void BeforeLoad() override {
    engine::PlayerStore::Open(directory.Path());
    engine::AudioSettings silent;
    silent.output = engine::AudioOutput::None;
    engine->AddSystem<engine::AudioSystem>(silent);
    // The poster's figure is animated.
    engine->AddSystem<engine::AnimationSystem>();
    for (const char* cue : {"sounds/shed/Meow1", "sounds/shed/Meow2", "sounds/shed/Meow3", "sounds/shed/Mimbel",
                            "sounds/shed/Flashlight"})
      registry.Find<engine::SoundRecipe>(cue)->Synthesise();
    Create("SocialPlatformManager").AddComponent<game::SocialPlatformManager>();
  }
  void SetUp() override {
    ShedFixture::SetUp();
    if (HasFatalFailure()) return;
    cat = &Get<game::Cat>("/Cat");
    mimbel = &Get<game::Mimbel>("/Poster Secret");
  }
  void TearDown() override {
    ShedFixture::TearDown();
    LocalGameServices::SetActive(nullptr);
  }
  bool Unlocked(const std::string& id) const {
    const auto state = LocalGameServices::Active() ? LocalGameServices::Active()->Achievement(id) : std::nullopt;
    return state && state->unlocked;
  }
  int Completions(const std::string& id) const {
    int count = 0;
    for (const auto& entry : log.Entries()) count += entry.text == "Achievement " + id + " completed!";
    return count;
  }
  // Runs frames for the given seconds, counting the meows that start (a meow resets its timer).
  struct Meows {
    int quiet = 0;
    int loud = 0;
  };
  Meows Run(float seconds, float frame = FRAME) {
    Meows counted;
    for (float t = 0.0f; t < seconds; t += frame) {
      const float quietBefore = cat->timeSinceQuietMeow;
      const float loudBefore = cat->timeSinceLoudMeow;
      Frames(1, frame);
      const auto* source = cat->audioSource.Get();
      if (cat->timeSinceLoudMeow < loudBefore) ++counted.loud;
      if (cat->timeSinceQuietMeow < quietBefore && source->volume == game::Cat::QUIET_MEOW_VOLUME &&
          source->IsPlaying())
        ++counted.quiet;
    }
    return counted;
  }
  // Turns the view at once, so the next counted frame is the first to see it.
  void Aim(const engine::Vector3& world) { rig->GetTransform().LookAt(world); }
  engine::Vector3 CatPoint() const { return cat->GetTransform().TransformPoint(engine::Vector3(0.0f, 0.18f, 0.0f)); }
  engine::Vector3 PosterPoint() const { return mimbel->GetTransform().Position(); }

  testing_support::TempDirectory directory;
  game::Cat* cat = nullptr;
  game::Mimbel* mimbel = nullptr;
};

TEST_F(AmbienceTest, TheDarkCatMeowsQuietlyEveryThirtySeconds) {
  LookAt(CatPoint());
  const Meows first = Run(29.5f);
  EXPECT_EQ(first.quiet, 0);
  const Meows later = Run(61.0f);
  EXPECT_EQ(later.quiet, 3);  // at 30, 60 and 90 s
  EXPECT_EQ(later.loud, 0);
  EXPECT_FLOAT_EQ(cat->audioSource->pitch, game::Cat::QUIET_MEOW_PITCH);
  EXPECT_FALSE(Unlocked(GameServiceIds::achievement_the_cat));
}

TEST_F(AmbienceTest, TheLitCatMeowsLoudlyAtMostEveryTenSecondsAndCompletesItsAchievementOnce) {
  input->ToggleFlashlight();
  const engine::Vector3 away = CatPoint() + engine::Vector3(0.0f, 2.0f, 0.0f);
  // Lit within ten seconds of the scene's start: too early for a loud meow, and no quiet one either.
  Aim(CatPoint());
  Meows lit = Run(2.0f);
  EXPECT_EQ(lit.loud, 0);
  Aim(away);
  Run(9.0f);
  EXPECT_FALSE(Unlocked(GameServiceIds::achievement_the_cat));

  // Swept across twice within ten seconds: one loud meow.
  Aim(CatPoint());
  lit = Run(0.5f);
  EXPECT_EQ(lit.loud, 1);
  EXPECT_FLOAT_EQ(cat->audioSource->volume, game::Cat::LOUD_MEOW_VOLUME);
  EXPECT_FLOAT_EQ(cat->audioSource->pitch, game::Cat::LOUD_MEOW_PITCH);
  ASSERT_TRUE(Unlocked(GameServiceIds::achievement_the_cat));
  const auto first = LocalGameServices::Active()->Achievement(GameServiceIds::achievement_the_cat);
  Aim(away);
  Run(2.0f);
  Aim(CatPoint());
  lit = Run(1.0f);
  EXPECT_EQ(lit.loud, 0) << "a second sweep within ten seconds stays quiet";

  // Held on it: a loud meow every ten seconds and no quiet ones; the achievement keeps its first completion.
  lit = Run(35.0f);
  EXPECT_EQ(lit.quiet, 0);
  EXPECT_EQ(lit.loud, 3);
  const auto later = LocalGameServices::Active()->Achievement(GameServiceIds::achievement_the_cat);
  EXPECT_EQ(later->unlockedAtUnixMs, first->unlockedAtUnixMs);
  int unlocked = 0;
  for (const engine::AchievementState& entry : LocalGameServices::Active()->Achievements()) unlocked += entry.unlocked;
  EXPECT_EQ(unlocked, 1);
}

TEST_F(AmbienceTest, ThePosterNeedsTheFullZoomThenMimbelShowsAndLookingAtItCompletesTheAchievement) {
  LookAt(PosterPoint());
  Run(4.0f);
  EXPECT_EQ(mimbel->timeLookingAtPoster, 0.0f);  // no zoom without the flashlight
  input->ToggleFlashlight();
  state.PointerDown(1, Vector2(500.0f, 300.0f), false);
  state.PointerDown(2, Vector2(600.0f, 300.0f), false);
  Steps(55);
  ASSERT_TRUE(input->ZoomedIn());
  Run(2.0f);
  // Looking away while zoomed keeps the stare time.
  const float stared = mimbel->timeLookingAtPoster;
  EXPECT_GT(stared, 1.5f);
  LookAt(PosterPoint() + engine::Vector3(0.0f, 0.0f, 2.5f));
  Run(1.0f);
  EXPECT_FLOAT_EQ(mimbel->timeLookingAtPoster, stared);
  const engine::Collider& figure = *mimbel->mimbelCollider;
  EXPECT_FALSE(figure.Enabled());
  LookAt(PosterPoint());
  Run(1.2f);
  EXPECT_LT(mimbel->timeSinceAnimationLastPlayed, 1.0f) << "the first appearance needs only the stare";
  EXPECT_TRUE(mimbel->audioSource->IsPlaying());

  // The figure can be looked at once its clip enables its collider.
  Run(0.6f);
  ASSERT_TRUE(figure.Enabled());
  LookAt(figure.GetTransform().Position());
  Run(1.3f);
  EXPECT_TRUE(Unlocked(GameServiceIds::achievement_mimbel));
  EXPECT_EQ(mimbel->timeLookingAtMimbel, game::Mimbel::REPORTED);
  const int completed = Completions(GameServiceIds::achievement_mimbel);
  Run(2.0f);
  EXPECT_EQ(Completions(GameServiceIds::achievement_mimbel), completed) << "reported once per appearance";
  EXPECT_FALSE(figure.Enabled());  // back in the poster

  // Releasing the zoom resets the stare.
  state.PointerUp(1, Vector2(500.0f, 300.0f));
  state.PointerUp(2, Vector2(600.0f, 300.0f));
  Run(0.2f);
  EXPECT_EQ(mimbel->timeLookingAtPoster, 0.0f);
}

TEST_F(AmbienceTest, LampLightsFlickerWithinTheirRangeAndRetargetEveryThirdStep) {
  auto& lamp = Get<game::KeroseneLampLight>("/Lighting/Bench Lamp/Flame Light");
  const engine::Light& light = *lamp.GetComponent<engine::Light>();
  Steps(60);  // settled from the authored intensity
  float low = 1e9f;
  float high = -1e9f;
  float lastTarget = lamp.intensityTarget;
  int retargets = 0;
  for (int step = 0; step < 300; ++step) {
    Steps(1);
    low = std::min(low, light.intensity);
    high = std::max(high, light.intensity);
    retargets += lamp.intensityTarget != lastTarget;
    lastTarget = lamp.intensityTarget;
    EXPECT_GE(lamp.intensityTarget, lamp.intensityRange.x);
    EXPECT_LE(lamp.intensityTarget, lamp.intensityRange.y);
  }
  const float span = lamp.intensityRange.y - lamp.intensityRange.x;
  EXPECT_GT(low, lamp.intensityRange.x - 0.25f * span);
  EXPECT_LT(high, lamp.intensityRange.y + 0.25f * span);
  EXPECT_GT(high - low, 0.3f * span) << "it flickers";
  EXPECT_EQ(retargets, 100);

  // The flame's glow wavers about its place and size and keeps facing the camera.
  const engine::Transform& flare = Object("/Lighting/Bench Lamp/Flame Glow/Flare").GetTransform();
  const auto& flicker = *flare.GetSceneObject().GetComponent<game::KeroseneLampFlare>();
  EXPECT_LT(glm::length(flare.LocalPosition()), 0.01f);
  EXPECT_GT(flare.LocalScale().x, 0.8f);
  EXPECT_LT(flare.LocalScale().x, flicker.maxRandomScale * 1.2f);
  const engine::Vector3 toCamera = glm::normalize(camera->GetTransform().Position() - flare.Position());
  EXPECT_GT(glm::dot(flare.Forward(), toCamera), 0.999f);
}

}  // namespace
}  // namespace shed_test
