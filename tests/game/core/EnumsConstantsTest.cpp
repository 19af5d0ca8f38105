/*
 * Pins down the strings and numbers that saved data and content depend on, by comparing the
 * constants with literals written out a second time. Renaming a constant or an enumerator in the
 * code is harmless as long as its value stays the same. A failure here means that existing saves,
 * translations or content files would no longer match, so the literals should not simply be
 * adjusted to a new value.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/core/Constants.h"
#include "game/core/Enums.h"

namespace game {
namespace {

// These strings name values stored on players' devices and entries of the string table: a changed letter
// silently loses progress or shows a raw key.
TEST(ConstantsTest, KeyStringsAreTheStoredAndTranslatedNames) {
  // Holds a reference, so each row reads the constant itself and nothing is copied.
  struct Case {
    const std::string& constant;
    const char* expected;
  };
  // Punctuation counts as well: LANGUAGE., PARTS. and HINT. end in a dot while TIER does not, and
  // DATA. or UNLOCKED. at the front is part of the stored key. A constant added later is not
  // checked until it gets a row here.
  const Case cases[] = {
      {Constants::LOCALIZATION_TABLE, "Texts"},
      {Constants::TYPE_PROPELLER, "Propeller"},
      {Constants::TYPE_CHAIN, "Chain"},
      {Constants::TYPE_WINGS, "Wings"},
      {Constants::KEY_PRIVACY, "PRIVACY_ACCEPTED"},
      {Constants::KEY_AUDIO, "AUDIO_ENABLED"},
      {Constants::KEY_GRAPHICS_QUALITY, "GRAPHICS_QUALITY"},
      {Constants::KEY_LOCALIZATION, "LOCALIZATION"},
      {Constants::KEY_PROPELLER, "DATA.PROPELLER"},
      {Constants::KEY_CHAIN, "DATA.CHAIN"},
      {Constants::KEY_WINGS, "DATA.WINGS"},
      {Constants::KEY_BEST_DISTANCE, "DATA.BEST_DISTANCE"},
      {Constants::KEY_BEST_TIME, "DATA.BEST_TIME"},
      {Constants::KEY_BEST_PAIN_INDEX, "DATA.BEST_PAIN_INDEX"},
      {Constants::KEY_CUSTOMIZATION_OUTFIT, "DATA.OUTFIT"},
      {Constants::KEY_CUSTOMIZATION_SCARF, "DATA.SCARF"},
      {Constants::KEY_UNLOCKED_PROPELLER_INDEX, "UNLOCKED.PROPELLER_INDEX"},
      {Constants::KEY_UNLOCKED_CHAIN_INDEX, "UNLOCKED.CHAIN_INDEX"},
      {Constants::KEY_UNLOCKED_WINGS_INDEX, "UNLOCKED.WINGS_INDEX"},
      {Constants::KEY_COMPLETED_TUT_INDEX, "TUTORIAL.COMPLETED_INDEX"},
      {Constants::KEY_GAME_COMPLETED, "DATA.GAME_COMPLETED"},
      {Constants::KEY_COMPONENT_UNLOCKED, "COMPONENT_UNLOCKED_FLAG"},
      {Constants::KEY_INTRO_SHOWN, "INTRO_SHOWN"},
      {Constants::LOC_KEY_LANGUAGE, "LANGUAGE."},
      {Constants::LOC_KEY_TIER, "TIER"},
      {Constants::LOC_KEY_WEIGHT, "WEIGHT"},
      {Constants::LOC_KEY_LIFT, "LIFT"},
      {Constants::LOC_KEY_DRAG, "DRAG"},
      {Constants::LOC_KEY_AIR_SPEED, "AIR_SPEED"},
      {Constants::LOC_KEY_GROUND_SPEED, "GROUND_SPEED"},
      {Constants::LOC_KEY_ENERGY_CONSUMPTION, "ENERGY_CONSUMPTION"},
      {Constants::LOC_KEY_FLIGHT_TIME, "FLIGHT_TIME"},
      {Constants::LOC_KEY_DISTANCE, "DISTANCE"},
      {Constants::LOC_KEY_DAMAGE, "DAMAGE"},
      {Constants::LOC_KEY_PARTS, "PARTS."},
      {Constants::LOC_KEY_DONE, "DONE"},
      {Constants::LOC_KEY_IN_PROGRESS, "IN_PROGRESS"},
      {Constants::LOC_KEY_READY, "READY"},
      {Constants::LOC_KEY_CRASHED, "CRASHED"},
      {Constants::LOC_KEY_LANDED, "LANDED"},
      {Constants::LOC_KEY_HINT, "HINT."},
  };
  // Compares the text, not the addresses, because the left side is a std::string. On a mismatch
  // gtest prints both strings, which is enough to find the row.
  for (const Case& c : cases) EXPECT_EQ(c.constant, c.expected);
  // Exact comparison is fine for these floats: both sides are whole numbers, which a float holds
  // without rounding.
  EXPECT_EQ(Constants::MAX_STANDING_SPEED, 10.0f);
  EXPECT_EQ(Constants::TUT_MAX_BICYCLE_ROTATION_Z, 20.0f);
}

// Gives enumerators of different types one common integer type, so that they fit in a single
// table. Being constexpr, it can also be used in constant expressions.
template <typename E>
constexpr int32_t Value(E e) {
  return static_cast<int32_t>(e);
}

// Enumerations are stored as their integers and authored by number in content.
TEST(EnumsTest, ValuesAreTheStoredIntegers) {
  using E = Enums;
  // Unlike the strings above, a failing row shows only two integers, which is why the loop adds
  // the row's position to the message.
  struct Case {
    int32_t actual;
    int32_t expected;
  };
  // The numbers depend on the order of declaration unless they are set explicitly. An enumerator
  // put in before Lift, for example, would turn its 7 into 8, and content that says 7 would then
  // mean another parameter. New ones therefore belong at the end, with a row here, since the table
  // does not notice a missing one. TutorialStepID starts at 1, while the others start at 0.
  const Case cases[] = {
      {Value(E::PropulsionMode::BikeWheel), 0},
      {Value(E::PropulsionMode::Propeller), 1},
      {Value(E::WheelType::Front), 0},
      {Value(E::WheelType::Rear), 1},
      {Value(E::ChunkSequenceItemType::Specific), 0},
      {Value(E::ChunkSequenceItemType::ChunkGroup), 1},
      {Value(E::BicyclePhysicsParameterType::WheelThrust), 0},
      {Value(E::BicyclePhysicsParameterType::PropellerThrust), 1},
      {Value(E::BicyclePhysicsParameterType::PedallingDifficulty), 2},
      {Value(E::BicyclePhysicsParameterType::WheelEnergyConsumption), 3},
      {Value(E::BicyclePhysicsParameterType::PropellerEnergyConsumption), 4},
      {Value(E::BicyclePhysicsParameterType::HorizontalDrag), 5},
      {Value(E::BicyclePhysicsParameterType::VerticalDrag), 6},
      {Value(E::BicyclePhysicsParameterType::Lift), 7},
      {Value(E::BicyclePhysicsParameterType::GroundSpinStrength), 8},
      {Value(E::BicyclePhysicsParameterType::AirSpinStrength), 9},
      {Value(E::BicyclePhysicsParameterType::Weight), 10},
      {Value(E::BicyclePhysicsParameterType::Stability), 11},
      {Value(E::BicyclePhysicsParameterType::EnergyRegeneration), 12},
      {Value(E::BicyclePhysicsParameterType::PropellerSwitchTurbulence), 13},
      {Value(E::FadeMode::None), 0},
      {Value(E::FadeMode::FadeIn), 1},
      {Value(E::FadeMode::FadeOut), 2},
      {Value(E::CameraMode::Follow), 0},
      {Value(E::CameraMode::Flag), 1},
      {Value(E::FacialExpression::Default), 0},
      {Value(E::FacialExpression::Win), 1},
      {Value(E::FacialExpression::Lose), 2},
      {Value(E::FacialExpression::Dead), 3},
      {Value(E::Side::Left), 0},
      {Value(E::Side::Right), 1},
      {Value(E::QualityLevel::Low), 0},
      {Value(E::QualityLevel::Medium), 1},
      {Value(E::QualityLevel::High), 2},
      {Value(E::TutorialStepID::Pedal), 1},
      {Value(E::TutorialStepID::StandingBoost), 2},
      {Value(E::TutorialStepID::TiltForwardBoost), 3},
      {Value(E::TutorialStepID::TakeOff), 4},
      {Value(E::TutorialStepID::Propeller), 5},
      {Value(E::TutorialStepID::Flight), 6},
      {Value(E::TutorialObjectID::Pedal), 0},
      {Value(E::TutorialObjectID::LeanUp), 1},
      {Value(E::TutorialObjectID::LeanDown), 2},
      {Value(E::TutorialObjectID::SpeedPanel), 3},
      {Value(E::TutorialObjectID::EnergyBar), 4},
  };
  // Entries count from 0 across all the enumerations: entry 6 is WheelThrust and entry 13 is Lift.
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(cases[i].actual, cases[i].expected) << "entry " << i;
  // Checked by the compiler, so a different underlying size stops the build instead of failing a
  // test. Four bytes is also the size of the int32_t that Value casts to.
  static_assert(sizeof(E::BicyclePhysicsParameterType) == 4 && sizeof(E::TutorialStepID) == 4);
}

}  // namespace
}  // namespace game
