/*
 * Loads the bicycle's JSON content into a fresh registry and checks the shipped numbers rather
 * than the code that uses them. The fixture gathers the files, registers the types, loads the lot
 * and looks up the catalog and the configuration, which the tests then read. One test checks the
 * structure of the tiers; the other two fit components to preview copies of the configuration and
 * compare the resulting parameters. A change to the content files alone can therefore fail these
 * tests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/reflect/AssetRegistry.h"
#include "engine/render/RenderTypes.h"
#include "game/bicycle/SO_BicycleComponentsCatalog.h"
#include "game/bicycle/SO_BicycleConfiguration.h"
#include "game/core/ContentTypes.h"
#include "game/rider/BicycleRider.h"
#include "tests/support/SourceTree.h"

namespace {

using game::SO_BicycleComponent;
using game::SO_BicycleComponentsCatalog;
using game::SO_BicycleConfiguration;
using Kind = SO_BicycleComponent::Kind;
using Parameter = game::Enums::BicyclePhysicsParameterType;
namespace fs = std::filesystem;

using testing_support::ContentDirectory;

// The bicycle's data files as the game ships them, loaded on their own.
class ShippedComponentsTest : public ::testing::Test {
 protected:
  // A fatal failure in here makes gtest skip the test body, so the tests use both pointers without
  // checking them again. The types are registered before the load, which has to turn the JSON into
  // objects of those types.
  void SetUp() override {
    engine::RegisterRenderTypes();
    game::RegisterContentTypes();
    std::vector<engine::ContentFile> files;
    const fs::path content = ContentDirectory();
    // The components name the models the bicycle places for them.
    std::vector<fs::path> entries;
    for (const char* folder : {"data/bicycle", "prefabs/bicycle/components", "models/bicycle/components"})
      for (const auto& entry : fs::recursive_directory_iterator(content / folder)) entries.push_back(entry.path());
    for (const fs::path& entry : entries) {
      // The recursive iterator also yields subfolders and files of other formats; only the JSON
      // files are handed to the registry.
      if (entry.extension() != ".json") continue;
      std::ifstream stream(entry);
      std::ostringstream text;
      text << stream.rdbuf();
      // Relative to the content folder and with forward slashes on each platform, because the
      // assets are looked up below by such paths, just without the extension:
      // data/bicycle/ComponentsCatalog.json is loaded as data/bicycle/ComponentsCatalog.
      const std::string path = entry.lexically_relative(content).generic_string();
      files.push_back({path, "content/" + path, text.str()});
    }
    const engine::LoadResult result = registry.LoadFiles(std::move(files));
    // Reported before the fatal check, so a broken content file shows its own messages and not
    // just a failed load.
    for (const std::string& error : result.errors) ADD_FAILURE() << error;
    ASSERT_TRUE(result.ok);
    catalog = registry.Load<SO_BicycleComponentsCatalog>("data/bicycle/ComponentsCatalog");
    configuration = registry.Load<SO_BicycleConfiguration>("data/bicycle/GameplayConfiguration");
    ASSERT_NE(catalog, nullptr);
    ASSERT_NE(configuration, nullptr);
  }

  // gtest builds a new fixture object for each test, so every test loads the content again and
  // none sees what another did to it.
  engine::AssetRegistry registry;
  const SO_BicycleComponentsCatalog* catalog = nullptr;
  SO_BicycleConfiguration* configuration = nullptr;
};

TEST_F(ShippedComponentsTest, EveryKindHasFourTiersNamedByKindAndTier) {
  for (const auto& [kind, prefix] :
       {std::pair{Kind::Propeller, "Propeller"}, std::pair{Kind::Wings, "Wings"}, std::pair{Kind::Chain, "Chain"}}) {
    const SO_BicycleComponentsCatalog::ComponentList& list = catalog->ListOf(kind);
    // Fatal, because the calls to front() below need a list that is not empty.
    ASSERT_EQ(list.size(), 4u) << prefix;
    for (size_t tier = 0; tier < list.size(); ++tier) {
      // Ids count from 1 and indices from 0: the first propeller is PropellerT1 with index 0, the
      // last PropellerT4 with index 3.
      EXPECT_EQ(list[tier]->id, prefix + std::string("T") + std::to_string(tier + 1));
      EXPECT_EQ(list[tier]->index, static_cast<int>(tier));
    }
    EXPECT_TRUE(catalog->ListOf(kind).front()->modifiers.empty()) << "tier 1 is the plain base bicycle";
  }
  // Compares addresses: the configuration must refer to the very objects in the catalog, not to
  // equal ones loaded a second time.
  EXPECT_EQ(configuration->Propeller(), catalog->propellers.front().Get());
  EXPECT_EQ(configuration->Wings(), catalog->wings.front().Get());
  EXPECT_EQ(configuration->ChainWheel(), catalog->chainWheels.front().Get());
  EXPECT_FALSE(configuration->IsGameplayConf) << "only the DataManager makes it the gameplay configuration";
}

// Each tier must feel better than the one before: no parameter gets worse, and the kind's main ones improve.
TEST_F(ShippedComponentsTest, EachTierIsAnImprovementOnTheOneBefore) {
  struct Direction {
    Parameter parameter;
    int better;  // +1: higher is better, -1: lower is better
  };
  // VerticalDrag is not listed, so a tier may change it either way without failing here. A new
  // parameter needs its own row to be covered.
  const std::vector<Direction> directions = {{Parameter::WheelThrust, +1},
                                             {Parameter::PropellerThrust, +1},
                                             {Parameter::PedallingDifficulty, -1},
                                             {Parameter::WheelEnergyConsumption, -1},
                                             {Parameter::PropellerEnergyConsumption, -1},
                                             {Parameter::HorizontalDrag, -1},
                                             {Parameter::Lift, +1},
                                             {Parameter::GroundSpinStrength, +1},
                                             {Parameter::AirSpinStrength, +1},
                                             {Parameter::Weight, -1},
                                             {Parameter::Stability, +1},
                                             {Parameter::EnergyRegeneration, +1},
                                             {Parameter::PropellerSwitchTurbulence, -1}};
  struct KindCase {
    Kind kind;
    std::vector<Parameter> mainParameters;
  };
  const std::vector<KindCase> kinds = {
      {Kind::Propeller, {Parameter::PropellerThrust, Parameter::PropellerEnergyConsumption}},
      {Kind::Wings, {Parameter::Lift, Parameter::AirSpinStrength}},
      {Kind::Chain, {Parameter::WheelThrust, Parameter::PedallingDifficulty}}};
  for (const KindCase& kindCase : kinds) {
    const SO_BicycleComponentsCatalog::ComponentList& list = catalog->ListOf(kindCase.kind);
    // Starts at 1 because each tier is compared with its predecessor.
    for (size_t tier = 1; tier < list.size(); ++tier) {
      SCOPED_TRACE(list[tier]->id);
      // Both copies come from the same configuration and get a component of the same kind, so any
      // difference between them is due to the tier.
      const auto before = configuration->CreatePreviewCopy();
      const auto after = configuration->CreatePreviewCopy();
      const auto fit = [&](SO_BicycleConfiguration& target, SO_BicycleComponent* component) {
        switch (kindCase.kind) {
          case Kind::Propeller: target.SetPropeller(component); break;
          case Kind::Wings: target.SetWings(component); break;
          case Kind::Chain: target.SetChainWheel(component); break;
        }
      };
      fit(*before, list[tier - 1].Get());
      fit(*after, list[tier].Get());
      for (const Direction& direction : directions) {
        // The sign turns every change into a gain: drag falling from 0.5 to 0.4 gives -0.1 * -1 =
        // +0.1 and passes, while thrust falling by the same amount gives -0.1 and fails. No change
        // gives 0, which is allowed.
        const float gain = (after->GetParameter(direction.parameter) - before->GetParameter(direction.parameter)) *
                           static_cast<float>(direction.better);
        EXPECT_GE(gain, 0.0f) << "parameter " << static_cast<int>(direction.parameter) << " got worse";
      }
      for (const Parameter parameter : kindCase.mainParameters) {
        // Only the size of the change matters here, as the loop above already reports a wrong
        // direction. A ratio of 1.04 fails, 1.06 or 0.94 passes. If both values were 0 the ratio
        // would be NaN, which fails both comparisons and so the test.
        const float change = after->GetParameter(parameter) / before->GetParameter(parameter);
        EXPECT_TRUE(change > 1.05f || change < 0.95f)
            << "parameter " << static_cast<int>(parameter) << " changes by less than 5 %: " << change;
      }
    }
  }
}

// The wheel's top speed (where its thrust and the drag nearly cancel, as the rider tells it) must come before
// the speed at which lift alone carries the bicycle's weight off the run-up's slope, whatever is fitted: else the
// bicycle leaves the ground before its top speed and nothing that waits for it fires on the ground.
TEST_F(ShippedComponentsTest, EveryFitReachesTheWheelsTopSpeedBelowTheLiftOffSpeed) {
  // The run-up's slope (the terrain's incline of 75 m per 300 m chunk) with some margin for steeper stretches.
  constexpr float SLOPE_DEGREES = 20.0f;
  constexpr float MARGIN = 0.9f;
  // The part of gravity that presses the bicycle onto the slope, about 9.22 m/s² at 20 degrees.
  // The run-up's 75 m per 300 m is only about 14 degrees; the steeper angle lowers the lift-off
  // speed and makes the test stricter.
  const float gravityAcrossSlope = 9.81f * std::cos(SLOPE_DEGREES * 3.14159265f / 180.0f);
  for (const auto& propeller : catalog->propellers)
    for (const auto& chain : catalog->chainWheels)
      for (const auto& wings : catalog->wings) {
        SCOPED_TRACE(propeller->id + " " + chain->id + " " + wings->id);
        const auto fitted = configuration->CreatePreviewCopy();
        fitted->SetPropeller(propeller.Get());
        fitted->SetChainWheel(chain.Get());
        fitted->SetWings(wings.Get());
        // At top speed the thrust left after drag equals MAX_SPEED_WHEEL_FORCE: thrust - drag * v²
        // = force, solved for v². Both speeds stay squared, which keeps their order and needs no
        // root.
        const float topSpeedSquared =
            (fitted->GetWheelThrust() - game::BicycleRider::MAX_SPEED_WHEEL_FORCE) / fitted->GetHorizontalDrag();
        // Lift grows with v² too, so lift-off is where lift * v² equals the weight across the
        // slope.
        const float liftOffSpeedSquared = fitted->GetMass() * gravityAcrossSlope / fitted->GetLift();
        // Without this check, a thrust below the remaining force would give a negative square and
        // pass the upper bound unnoticed.
        EXPECT_GT(topSpeedSquared, 0.0f);
        // The margin applies to the squares: 0.9 there keeps the top speed about 5 % below the
        // lift-off speed.
        EXPECT_LT(topSpeedSquared, MARGIN * liftOffSpeedSquared);
      }
}

}  // namespace
