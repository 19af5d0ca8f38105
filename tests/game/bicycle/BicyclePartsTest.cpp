/*
 * These tests ride the built bicycle on a flat box instead of the terrain and check its visible
 * and moving parts. They swap component tiers and look at the placed models, drop the bicycle to
 * count wheel contacts, watch wheel and propeller speeds decay, and feed the crash trigger hits by
 * hand. Timing is counted in single physics steps, so several expectations depend on exactly when
 * a control or energy change reaches the parts.
 */
#include <set>
#include <string>

#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelRecipe.h"
#include "game/bicycle/Aileron.h"
#include "game/bicycle/ChainWheel.h"
#include "game/bicycle/CrashTriggerCollider.h"
#include "game/bicycle/Elevators.h"
#include "game/bicycle/Propeller.h"
#include "game/bicycle/SO_BicycleComponentsCatalog.h"
#include "game/bicycle/SO_BicycleConfiguration.h"
#include "tests/game/bicycle/FlightFixture.h"

namespace bicycle_test {
namespace {

using engine::Vector3;
using Kind = game::SO_BicycleComponent::Kind;

class BicyclePartsTest : public FlightFixture {
 protected:
  bool WithWorld() const override { return false; }
  void SetUp() override {
    // The base set-up builds the scene and fills the part pointers, so it has to run before any
    // step. The 60 steps then let the bicycle settle, so tests start from resting contact and not
    // mid-drop.
    FlightFixture::SetUp();
    Steps(60);
  }
  // Returns null when the model has no mesh renderer below it or the renderer has no recipe.
  // Recipes are compared by address, so two tiers count as different only if they point to
  // different recipe objects.
  static const engine::ModelRecipe* RecipeOf(const engine::SceneObject& model) {
    auto* renderer = model.GetComponentInChildren<engine::MeshRenderer>(true);
    return renderer ? renderer->model.Get() : nullptr;
  }
};

TEST_F(BicyclePartsTest, EveryTierPlacesADistinctModelWhereItsWrapperWantsIt) {
  auto* configuration = bike->Configuration.Get();
  const auto* catalog = registry.Find<game::SO_BicycleComponentsCatalog>(game::FlightSceneBuilder::COMPONENTS_CATALOG);
  std::set<const engine::ModelRecipe*> recipes;
  // Whatever else a wrapper holds (the cranks and pedals sit on the chain wheel's), placing a model replaces
  // the last one.
  const auto childCount = [](const engine::SceneObject* wrapper) { return wrapper->Children().size(); };
  // Taken before any swap, as the baseline: a swap that left the old model behind would raise the
  // count above it.
  const size_t chainWheelChildren = childCount(parts->pedalsCW.Get());
  for (size_t tier = 0; tier < 4; ++tier) {
    SCOPED_TRACE(tier);
    configuration->SetPropeller(catalog->ListOf(Kind::Propeller)[tier].Get());
    configuration->SetWings(catalog->ListOf(Kind::Wings)[tier].Get());
    configuration->SetChainWheel(catalog->ListOf(Kind::Chain)[tier].Get());
    bike->RefreshConfigurationVisuals();
    // The refresh has just replaced the wing models, so the ailerons are looked up again before
    // their number and sides are checked.
    parts->FindAilerons();
    EXPECT_EQ(childCount(parts->propellerCW.Get()), 1u);
    EXPECT_EQ(childCount(parts->leftWingCW.Get()), 1u);
    EXPECT_EQ(childCount(parts->rightWingCW.Get()), 1u);
    EXPECT_EQ(childCount(parts->pedalsCW.Get()), chainWheelChildren);
    const std::pair<engine::SceneObject*, engine::SceneObject*> placed[] = {
        {parts->PropellerModel(), parts->propellerCW.Get()},
        {parts->LeftWingModel(), parts->leftWingCW.Get()},
        {parts->RightWingModel(), parts->rightWingCW.Get()},
        {parts->ChainWheelModel(), parts->pedalsCW.Get()}};
    for (const auto& [model, wrapper] : placed) {
      ASSERT_NE(model, nullptr);
      EXPECT_EQ(model->Parent(), wrapper);
      const engine::ModelRecipe* recipe = RecipeOf(*model);
      ASSERT_NE(recipe, nullptr);
      EXPECT_GT(recipe->Mesh().TriangleCount(), 0u);
      recipes.insert(recipe);
      // The models are authored in their wrapper's axes: the placed model's inner object turns back.
      const engine::SceneObject& inner = *model->Children().front();
      EXPECT_LT(engine::Rotation::Angle(inner.GetTransform().Rotation(), wrapper->GetTransform().Rotation()), 0.01f);
    }
    // The right wing is the left one mirrored, and each aileron knows its side.
    EXPECT_GT(parts->LeftWingModel()->GetTransform().LocalScale().z, 0.0f);
    // Mirroring is done with a negative z scale, which is how both wings can use one recipe.
    EXPECT_LT(parts->RightWingModel()->GetTransform().LocalScale().z, 0.0f);
    ASSERT_EQ(parts->Ailerons().size(), 2u);
    EXPECT_EQ(parts->LeftWingModel()->GetComponentInChildren<game::Aileron>()->side, game::Enums::Side::Left);
    EXPECT_EQ(parts->RightWingModel()->GetComponentInChildren<game::Aileron>()->side, game::Enums::Side::Right);
  }
  // Propeller, wings and chain wheel of four tiers: twelve different models (both wings share theirs).
  EXPECT_EQ(recipes.size(), 12u);
}

TEST_F(BicyclePartsTest, AWheelTellsEachTimeItsGroundContactBegins) {
  int rearLandings = 0;
  int frontLandings = 0;
  parts->rearWheel->landedOnGround.Subscribe([&] { ++rearLandings; });
  parts->frontWheel->landedOnGround.Subscribe([&] { ++frontLandings; });
  Steps(30);
  EXPECT_EQ(rearLandings, 0) << "resting on the ground is one contact";
  for (int drop = 1; drop <= 2; ++drop) {
    // Half a metre is enough to break contact for the first 5 steps, and the next 40 bring the
    // wheels down again. The counts must equal the drop number, so a bounce that registered as a
    // second landing would fail too.
    bike->GetTransform().SetPosition(bike->GetTransform().Position() + Vector3(0.0f, 0.5f, 0.0f));
    Steps(5);
    EXPECT_FALSE(parts->rearWheel->TouchingGround());
    Steps(40);
    EXPECT_TRUE(parts->rearWheel->TouchingGround());
    EXPECT_EQ(rearLandings, drop);
    EXPECT_EQ(frontLandings, drop);
  }
  EXPECT_FALSE(bike->AttemptEnded()) << "bumps on the run-up end nothing";
}

TEST_F(BicyclePartsTest, SpinningPartsFollowThePedalsAndThePropellerWindsDownSlowly) {
  game::Wheel& rear = *parts->rearWheel.Get();
  game::Propeller& propeller = *parts->GetPropeller();
  // Pedalling with the rear wheel in the air spins it freely; let go, it slows by a quarter degree a step.
  controls->SetGoForwardPressed(true);
  // Held through the first half of the test so that the elevators have a lean to follow when they
  // are checked.
  controls->SetTiltLeftPressed(true);
  Steps(2);
  bike->GetTransform().SetPosition(bike->GetTransform().Position() + Vector3(0.0f, 3.0f, 0.0f));
  Steps(3);
  EXPECT_EQ(rear.Speed(), game::Wheel::FREE_SPIN);
  EXPECT_EQ(parts->chainWheel->SpeedTarget(), game::ChainWheel::FREE_PEDALLING);
  const float turned = parts->chainWheel->Rotation();
  controls->SetGoForwardPressed(false);
  // Two steps give only one decay: the first still runs with the pedalling held, because a
  // released control takes effect from the following frame. The expected speed is therefore
  // FREE_SPIN minus a single SPIN_DECAY.
  Steps(2);
  EXPECT_FLOAT_EQ(rear.Speed(), game::Wheel::FREE_SPIN - game::Wheel::SPIN_DECAY);
  EXPECT_GT(parts->chainWheel->Rotation(), turned);
  // The elevators follow the lean back (nose up) with the opposite sign.
  EXPECT_GT(bike->GetSceneObject().GetComponentInChildren<game::Elevators>()->Rotation(), 0.0f);

  // The propeller spins up while it pushes, and winds down linearly when the energy runs out.
  bike->TogglePropulsionMode(false);
  controls->SetGoForwardPressed(true);
  // Raised before any step runs in the new mode, since a front wheel touching down with the
  // propeller engaged would crash the bicycle. The 60 steps cover both the rider's lever pull and
  // the spin-up.
  bike->GetTransform().SetPosition(bike->GetTransform().Position() + Vector3(0.0f, 20.0f, 0.0f));
  Steps(60);
  EXPECT_EQ(propeller.SpeedTarget(), game::Propeller::POWERED_SPEED);
  EXPECT_GT(propeller.Speed(), 0.95f * game::Propeller::POWERED_SPEED);
  // Go stays held, so the lost energy alone causes the wind-down. One step passes before the speed
  // is sampled, and the next must take off exactly one WIND_DOWN.
  physics->SetEnergy(0.0f);
  Steps(1);
  const float speed = propeller.Speed();
  Steps(1);
  // The target must still lie below the current speed; had the propeller already reached it, the
  // last step could have been shorter than a full WIND_DOWN.
  EXPECT_LT(propeller.SpeedTarget(), propeller.Speed());
  EXPECT_FLOAT_EQ(propeller.Speed(), speed - game::Propeller::WIND_DOWN);
}

TEST_F(BicyclePartsTest, ACrashTriggerHitCrashesOnlyAfterTheFirstSecondAndWhileCrashesArePossible) {
  auto* trigger = bike->GetSceneObject().GetComponentInChildren<game::CrashTriggerCollider>();
  ASSERT_NE(trigger, nullptr);
  // The fixture creates this box only when the world is left out, so the lookup relies on
  // WithWorld() returning false.
  engine::Collider& ground = *ActiveScene().Find("Ground")->GetComponent<engine::Collider>();
  int crashes = 0;
  bike->onAttemptCrashed.Subscribe([&] { ++crashes; });

  // Restarts the level time, which the settling steps had already advanced. After 45 steps it is
  // still within the grace period, and 10 more take it past.
  bike->ResetBicycle();
  Steps(45);
  ASSERT_LE(records->LevelTime(), game::CrashTriggerCollider::GRACE_SECONDS);
  trigger->OnTriggerEnter(ground);
  EXPECT_FALSE(bike->Crashed()) << "the drop onto the slope after a reset";

  Steps(10);
  ASSERT_GT(records->LevelTime(), game::CrashTriggerCollider::GRACE_SECONDS);
  trigger->OnTriggerEnter(ground);
  EXPECT_TRUE(bike->Crashed());
  EXPECT_TRUE(bike->AttemptEnded());
  EXPECT_FALSE(parts->DetachablePartsConnected());
  // A repeated hit after the crash must not raise the event again, so the count stays at 1; it
  // also shows that the hit during the grace period raised none.
  trigger->OnTriggerEnter(ground);
  EXPECT_EQ(crashes, 1);

  // Under a landing autopilot nothing crashes.
  bike->ResetBicycle();
  // 60 steps exceed the 55 that were enough to leave the grace period above, so only the autopilot
  // can be what prevents this crash.
  Steps(60);
  bike->InitializeLandingAutopilots(true, *std::make_unique<bool>().get());
  ASSERT_FALSE(bike->CanCrash());
  trigger->OnTriggerEnter(ground);
  EXPECT_FALSE(bike->Crashed());
}

}  // namespace
}  // namespace bicycle_test
