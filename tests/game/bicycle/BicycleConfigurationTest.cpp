/*
 * Checks how fitted components change a bicycle configuration's values, what a swap does to the
 * bicycle's mass and the player store, and which catalogs and ids are accepted on loading. The
 * parameter tests build components and a configuration in memory, read the values through
 * Getters() and compare them by position with expected ones, so PARAMETERS, MakeConfiguration(),
 * Getters() and the value tables must share one order. The swap tests open a store in a temporary
 * directory and listen to the static mass event, and both must be released before the fixture goes
 * away. Configurations are given raw pointers, so the components have to outlive their use.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/reflect/LoadReport.h"
#include "engine/store/PlayerStore.h"
#include "game/bicycle/SO_BicycleComponent.h"
#include "game/bicycle/SO_BicycleComponentsCatalog.h"
#include "game/bicycle/SO_BicycleConfiguration.h"
#include "game/core/Constants.h"
#include "tests/support/TempDirectory.h"

namespace {

using engine::PlayerStore;
using game::BicyclePhysicsModifier;
using game::Constants;
using game::SO_BicycleComponent;
using game::SO_BicycleComponentsCatalog;
using game::SO_BicycleConfiguration;
using Parameter = game::Enums::BicyclePhysicsParameterType;

// Also the size of Values. A braced list with too few numbers still compiles and fills the rest
// with zeros, so a new parameter has to be added to each table by hand.
constexpr int PARAMETER_COUNT = 14;
// Position links the tables: entry 7 is Lift here, base[7] in MakeConfiguration() and GetLift() in
// Getters().
constexpr std::array<Parameter, PARAMETER_COUNT> PARAMETERS = {Parameter::WheelThrust,
                                                               Parameter::PropellerThrust,
                                                               Parameter::PedallingDifficulty,
                                                               Parameter::WheelEnergyConsumption,
                                                               Parameter::PropellerEnergyConsumption,
                                                               Parameter::HorizontalDrag,
                                                               Parameter::VerticalDrag,
                                                               Parameter::Lift,
                                                               Parameter::GroundSpinStrength,
                                                               Parameter::AirSpinStrength,
                                                               Parameter::Weight,
                                                               Parameter::Stability,
                                                               Parameter::EnergyRegeneration,
                                                               Parameter::PropellerSwitchTurbulence};
using Values = std::array<float, PARAMETER_COUNT>;  // in the order of PARAMETERS

// The id must begin with Propeller, Wings or Chain for the component to have a kind, since the
// kind is derived from that prefix. The index counts from 0, so the id ending in T2 goes with
// index 1.
std::unique_ptr<SO_BicycleComponent> MakeComponent(std::string id, int index,
                                                   std::vector<BicyclePhysicsModifier> modifiers = {}) {
  auto component = std::make_unique<SO_BicycleComponent>();
  component->id = std::move(id);
  component->index = index;
  component->modifiers = std::move(modifiers);
  return component;
}

// Distinct base values, so a modifier landing on the wrong parameter shows.
std::unique_ptr<SO_BicycleConfiguration> MakeConfiguration(const Values& base) {
  auto configuration = std::make_unique<SO_BicycleConfiguration>();
  configuration->wheelThrust = base[0];
  configuration->propellerThrust = base[1];
  configuration->pedallingDifficulty = base[2];
  configuration->wheelEnergyConsumption = base[3];
  configuration->propellerEnergyConsumption = base[4];
  configuration->horizontalDrag = base[5];
  configuration->verticalDrag = base[6];
  configuration->lift = base[7];
  configuration->groundSpinStrength = base[8];
  configuration->airSpinStrength = base[9];
  // The parameter is called Weight in the enum, while the field and its getter use mass; all three
  // mean entry 10.
  configuration->mass = base[10];
  configuration->stability = base[11];
  configuration->energyRegeneration = base[12];
  configuration->propellerSwitchTurbulence = base[13];
  return configuration;
}

// Reads each value through its own getter, so that the test can compare these with GetParameter(),
// which selects by enum value.
Values Getters(const SO_BicycleConfiguration& configuration) {
  return {configuration.GetWheelThrust(),
          configuration.GetPropellerThrust(),
          configuration.GetPedallingDifficulty(),
          configuration.GetWheelEnergyConsumption(),
          configuration.GetPropellerEnergyConsumption(),
          configuration.GetHorizontalDrag(),
          configuration.GetVerticalDrag(),
          configuration.GetLift(),
          configuration.GetGroundSpinStrength(),
          configuration.GetAirSpinStrength(),
          configuration.GetMass(),
          configuration.GetStability(),
          configuration.GetEnergyRegeneration(),
          configuration.GetPropellerSwitchTurbulence()};
}

// Listed in the order of PARAMETERS: 0.02 at position 7 is the lift and 1.0 at position 10 the
// mass, which makes a modified mass easy to read as a factor.
const Values BASE = {5.0f, 8.0f, 2.0f, 1.5f, 2.5f, 0.01f, 0.4f, 0.02f, 3.0f, 1.5f, 1.0f, 10.0f, 0.6f, 0.05f};

// One row of the table below: the modifiers of the three fitted components, the base values and
// the results. The name becomes part of the test's name, so it must be unique and contain no
// spaces or punctuation.
struct ModifierCase {
  const char* name;
  std::vector<BicyclePhysicsModifier> wings, propeller, chain;
  Values base;
  Values expected;
};

class ModifierRuleTest : public ::testing::TestWithParam<ModifierCase> {};

// Because percentages are summed first, two lift modifiers of 25 turn 0.02 into 0.02 x 1.5 = 0.03,
// where compounding would give 0.03125. Stability with -100 and -50 becomes 10 x (1 - 1.5) = -5,
// since nothing stops at zero.
TEST_P(ModifierRuleTest, FittedComponentsYieldTheFourteenModifiedValues) {
  const ModifierCase& testCase = GetParam();
  // The configuration only receives raw pointers to these three, so they are kept in locals
  // declared before it and are destroyed after it.
  auto wings = MakeComponent("WingsT2", 1, testCase.wings);
  auto propeller = MakeComponent("PropellerT2", 1, testCase.propeller);
  auto chain = MakeComponent("ChainT2", 1, testCase.chain);
  auto configuration = MakeConfiguration(testCase.base);
  configuration->SetWings(wings.get());
  configuration->SetPropeller(propeller.get());
  configuration->SetChainWheel(chain.get());

  const Values actual = Getters(*configuration);
  for (int i = 0; i < PARAMETER_COUNT; ++i) {
    // The table holds decimal results that may differ from the computed ones in the last bits,
    // hence the tolerant comparison.
    EXPECT_FLOAT_EQ(actual[i], testCase.expected[i]) << "parameter " << static_cast<int>(PARAMETERS[i]);
    // Exact, because both ways of reading a parameter must return the same float, not merely a
    // close one.
    EXPECT_EQ(configuration->GetParameter(PARAMETERS[i]), actual[i]) << "parameter " << i;
  }
}

// Percentages are of the base value and add up: base x (1 + sum / 100), unclamped.
INSTANTIATE_TEST_SUITE_P(
    Configurations, ModifierRuleTest,
    ::testing::Values(
        ModifierCase{"NoModifiers", {}, {}, {}, BASE, BASE},
        ModifierCase{
            "OppositeModifiersCancelExactly", {{Parameter::Lift, 10.0f}}, {{Parameter::Lift, -10.0f}}, {}, BASE, BASE},
        ModifierCase{"SameTypeTwiceInOneComponentBothApply",
                     {},
                     {},
                     {{Parameter::WheelThrust, 10.0f}, {Parameter::WheelThrust, 15.0f}},
                     BASE,
                     {6.25f, 8.0f, 2.0f, 1.5f, 2.5f, 0.01f, 0.4f, 0.02f, 3.0f, 1.5f, 1.0f, 10.0f, 0.6f, 0.05f}},
        ModifierCase{"ThreeComponentsAddUpWithoutCompounding",
                     {{Parameter::Lift, 25.0f},
                      {Parameter::AirSpinStrength, 20.0f},
                      {Parameter::VerticalDrag, -10.0f},
                      {Parameter::Weight, 5.0f}},
                     {{Parameter::PropellerThrust, 30.0f},
                      {Parameter::PropellerEnergyConsumption, -20.0f},
                      {Parameter::Weight, 5.0f},
                      {Parameter::Stability, 50.0f},
                      {Parameter::PropellerSwitchTurbulence, -40.0f},
                      {Parameter::Lift, 25.0f}},
                     {{Parameter::WheelThrust, 20.0f},
                      {Parameter::PedallingDifficulty, -25.0f},
                      {Parameter::WheelEnergyConsumption, -10.0f},
                      {Parameter::GroundSpinStrength, 10.0f},
                      {Parameter::HorizontalDrag, -5.0f},
                      {Parameter::EnergyRegeneration, 50.0f},
                      {Parameter::Weight, 10.0f}},
                     BASE,
                     {6.0f, 10.4f, 1.5f, 1.35f, 2.0f, 0.0095f, 0.36f, 0.03f, 3.3f, 1.8f, 1.2f, 15.0f, 0.9f, 0.03f}},
        ModifierCase{"MinusOneHundredPercentOrLessIsNotClamped",
                     {{Parameter::Lift, -100.0f}},
                     {{Parameter::Stability, -100.0f}, {Parameter::Stability, -50.0f}},
                     {},
                     BASE,
                     {5.0f, 8.0f, 2.0f, 1.5f, 2.5f, 0.01f, 0.4f, 0.0f, 3.0f, 1.5f, 1.0f, -5.0f, 0.6f, 0.05f}},
        ModifierCase{"ABaseOfZeroStaysZero",
                     {{Parameter::Lift, 80.0f}},
                     {{Parameter::PropellerThrust, 50.0f}},
                     {{Parameter::WheelThrust, 100.0f}},
                     {0.0f, 0.0f, 2.0f, 1.5f, 2.5f, 0.01f, 0.4f, 0.0f, 3.0f, 1.5f, 1.0f, 10.0f, 0.6f, 0.05f},
                     {0.0f, 0.0f, 2.0f, 1.5f, 2.5f, 0.01f, 0.4f, 0.0f, 3.0f, 1.5f, 1.0f, 10.0f, 0.6f, 0.05f}}),
    [](const ::testing::TestParamInfo<ModifierCase>& info) { return std::string(info.param.name); });

// The sum 10 + -10 is exactly 0, so the factor is exactly 1 and the base comes back bit for bit.
// Applying the percentages one after the other would give 1.1 x 0.9 = 0.99 and turn 5.0 into 4.95.
// The bases include values with no exact binary form, where a rounding step would show.
TEST(ModifierRuleExactnessTest, OppositeModifiersGiveTheBaseValueExactly) {
  auto wings = MakeComponent("WingsT2", 1, {{Parameter::Lift, 10.0f}});
  auto propeller = MakeComponent("PropellerT2", 1, {{Parameter::Lift, -10.0f}});
  for (const float base : {7.3f, 0.0245f, 5.0f, 1e-3f, 123.456f}) {
    auto configuration = MakeConfiguration(BASE);
    configuration->lift = base;
    // No chain is fitted in this test, so GetLift() also has to work with one of the three places
    // left unset.
    configuration->SetWings(wings.get());
    configuration->SetPropeller(propeller.get());
    EXPECT_EQ(configuration->GetLift(), base);
  }
}

// Provides a gameplay configuration with first-tier parts, an open store and a list of the masses
// announced by the refresh event. A test can thus tell whether a swap reached the bicycle, the
// store, both or neither.
class ComponentSwapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PlayerStore::Open(directory.Path());
    // The event is static and outlives this fixture, while the handler captures this. The token is
    // kept so that TearDown() can remove the handler before the object is gone.
    token = SO_BicycleConfiguration::onRefreshBicycleMass.Subscribe(
        [this](const SO_BicycleConfiguration& configuration) { refreshedMasses.push_back(configuration.GetMass()); });
    gameplay = MakeConfiguration(BASE);
    gameplay->SetPropeller(first.get());
    gameplay->SetWings(wings.get());
    gameplay->SetChainWheel(chain.get());
    // Set only after the three parts are fitted; set earlier, those calls would count as swaps,
    // refresh the mass and write to the store before the test begins.
    gameplay->IsGameplayConf = true;
  }
  void TearDown() override {
    SO_BicycleConfiguration::onRefreshBicycleMass.Unsubscribe(token);
    // Closed here, while the temporary directory still exists: the members are destroyed only
    // after TearDown() has returned.
    PlayerStore::Close();
  }

  testing_support::TempDirectory directory;
  engine::LogCapture log;
  engine::Event<const SO_BicycleConfiguration&>::Token token = 0;
  std::vector<float> refreshedMasses;
  // The components are declared before the gameplay configuration that points to them. Members are
  // destroyed in reverse order, so the configuration goes first.
  std::unique_ptr<SO_BicycleComponent> first = MakeComponent("PropellerT1", 0);
  // Its 20 percent of extra weight turns the base mass of 1.0 into 1.2, the value the swap tests
  // look for.
  std::unique_ptr<SO_BicycleComponent> heavier = MakeComponent("PropellerT2", 1, {{Parameter::Weight, 20.0f}});
  std::unique_ptr<SO_BicycleComponent> wings = MakeComponent("WingsT1", 0);
  std::unique_ptr<SO_BicycleComponent> chain = MakeComponent("ChainT1", 0);
  std::unique_ptr<SO_BicycleConfiguration> gameplay;
};

TEST_F(ComponentSwapTest, ASwapOnTheGameplayConfigurationRefreshesTheMassAndIsStoredAtOnce) {
  EXPECT_TRUE(refreshedMasses.empty()) << "fitting before IsGameplayConf is set touches nothing";
  EXPECT_FALSE(PlayerStore::HasKey(Constants::KEY_PROPELLER));

  gameplay->SetPropeller(heavier.get());
  EXPECT_EQ(gameplay->Propeller(), heavier.get());
  // Comparing the whole list also proves that the swap announced the mass once, and that the new
  // part was already in effect when the handler read it.
  EXPECT_EQ(refreshedMasses, std::vector<float>{1.2f});
  EXPECT_EQ(PlayerStore::GetString(Constants::KEY_PROPELLER), "PropellerT2");
  // The choice must already be written out when the setter returns, without a separate save by the
  // caller.
  EXPECT_FALSE(PlayerStore::Current().HasPendingChanges());

  // In the shed no bicycle listens; the choice is stored all the same.
  SO_BicycleConfiguration::onRefreshBicycleMass.Unsubscribe(token);
  // Swaps back with no listener left: the stored id changes, while the list keeps its single
  // earlier entry.
  gameplay->SetPropeller(first.get());
  EXPECT_EQ(PlayerStore::GetString(Constants::KEY_PROPELLER), "PropellerT1");
  EXPECT_EQ(refreshedMasses.size(), 1u);
}

// Fitting the same component again must be recognised as no change, otherwise it would announce a
// mass and create a store key although nothing differs.
TEST_F(ComponentSwapTest, FittingTheComponentAlreadyFittedChangesNothing) {
  gameplay->SetPropeller(first.get());
  gameplay->SetChainWheel(chain.get());
  EXPECT_TRUE(refreshedMasses.empty());
  EXPECT_FALSE(PlayerStore::HasKey(Constants::KEY_PROPELLER));
  EXPECT_FALSE(PlayerStore::HasKey(Constants::KEY_CHAIN));
}

TEST_F(ComponentSwapTest, APreviewCopyReadsTheSameButItsSwapsTouchNeitherBicycleNorStore) {
  const std::unique_ptr<SO_BicycleConfiguration> preview = gameplay->CreatePreviewCopy();
  EXPECT_FALSE(preview->IsGameplayConf);
  // An exact comparison of all fourteen values, which shows that the copy took over both the base
  // values and the fitted components.
  EXPECT_EQ(Getters(*preview), Getters(*gameplay));
  EXPECT_EQ(preview->Propeller(), first.get());

  preview->SetPropeller(heavier.get());
  // The two configurations hold their parts separately: the heavier propeller raises the preview
  // to 1.2 and leaves the gameplay mass at 1.0.
  EXPECT_FLOAT_EQ(preview->GetMass(), 1.2f);
  EXPECT_FLOAT_EQ(gameplay->GetMass(), 1.0f);
  EXPECT_TRUE(refreshedMasses.empty());
  EXPECT_FALSE(PlayerStore::HasKey(Constants::KEY_PROPELLER));
}

TEST(ComponentsCatalogTest, ListsMustHoldTheirOwnKindAtTheIndexOfTheirPosition) {
  auto propeller0 = MakeComponent("PropellerT1", 0);
  auto propeller1 = MakeComponent("PropellerT2", 1);
  auto wings0 = MakeComponent("WingsT1", 0);
  auto chain0 = MakeComponent("ChainT1", 0);
  // Carries index 3 but is listed at position 1 below, so its own kind is right and only the index
  // check can reject it.
  auto misplaced = MakeComponent("PropellerT3", 3);
  struct Case {
    const char* name;
    SO_BicycleComponentsCatalog::ComponentList propellers, wings, chainWheels;
    // The path must name the first wrong entry. In the swapped list both propellers are out of
    // place, since index 1 stands at position 0 and index 0 at position 1, and the report is
    // expected to point at propellers[0].
    const char* failedField;  // null: loads
  };
  const std::vector<Case> cases = {
      {"good", {propeller0.get(), propeller1.get()}, {wings0.get()}, {chain0.get()}, nullptr},
      {"empty lists are allowed", {}, {}, {}, nullptr},
      {"wrong kind", {propeller0.get()}, {wings0.get()}, {propeller1.get()}, "chainWheels[0]"},
      {"index not its position", {propeller0.get(), misplaced.get()}, {}, {}, "propellers[1]"},
      {"tiers out of order", {propeller1.get(), propeller0.get()}, {}, {}, "propellers[0]"},
      {"missing entry", {propeller0.get()}, {nullptr}, {}, "wings[0]"},
  };
  for (const Case& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    // Each case has its own catalog and report, so a failure recorded for one cannot leak into the
    // next.
    SO_BicycleComponentsCatalog catalog;
    catalog.propellers = testCase.propellers;
    catalog.wings = testCase.wings;
    catalog.chainWheels = testCase.chainWheels;
    engine::LoadReport report;
    catalog.OnLoaded(report);
    EXPECT_EQ(report.Failed(), testCase.failedField != nullptr);
    if (testCase.failedField) {
      EXPECT_EQ(report.FieldPath(), testCase.failedField);
    }
  }
  // Lookups work on the lists as assigned, without OnLoaded(). Ids are matched case-sensitively,
  // and an unknown id or an empty list gives null.
  SO_BicycleComponentsCatalog catalog;
  catalog.propellers = {propeller0.get(), propeller1.get()};
  EXPECT_EQ(catalog.Find(SO_BicycleComponent::Kind::Propeller, "PropellerT2"), propeller1.get());
  EXPECT_EQ(catalog.Find(SO_BicycleComponent::Kind::Propeller, "propellerT2"), nullptr);
  EXPECT_EQ(catalog.First(SO_BicycleComponent::Kind::Wings), nullptr);
}

TEST(BicycleComponentTest, TheKindIsTheCaseSensitivePrefixOfTheId) {
  using Kind = SO_BicycleComponent::Kind;
  EXPECT_EQ(SO_BicycleComponent::KindOf("PropellerT4"), Kind::Propeller);
  EXPECT_EQ(SO_BicycleComponent::KindOf("ChainT1"), Kind::Chain);
  // The prefix alone is enough, without a tier behind it, whereas a lower-case first letter or an
  // empty id yields no kind.
  EXPECT_EQ(SO_BicycleComponent::KindOf("Wings"), Kind::Wings);
  EXPECT_EQ(SO_BicycleComponent::KindOf("wingsT1"), std::nullopt);
  EXPECT_EQ(SO_BicycleComponent::KindOf(""), std::nullopt);
  engine::LoadReport report;
  // An id with no known prefix makes loading fail, and the report names the id field as the cause.
  // The temporary component lives until the end of this statement, and the report is kept outside
  // it.
  MakeComponent("RudderT1", 0)->OnLoaded(report);
  EXPECT_TRUE(report.Failed());
  EXPECT_EQ(report.FieldPath(), "id");
}

}  // namespace
