/*
 * Holds the bicycle's base physics values and its three fitted components, and answers each value
 * with the components' percentages applied. The named getters and GetParameter share one
 * calculation that runs afresh on every call, so a newly fitted component counts at once. The
 * setters go through Fit, which for the gameplay configuration also announces the mass and tells
 * the setter whether to save the choice. CreatePreviewCopy gives a separate configuration that can
 * be refitted without either effect.
 */
#include "game/bicycle/SO_BicycleConfiguration.h"

#include "engine/reflect/TypeBuilder.h"
#include "game/core/Constants.h"
#include "game/progress/PrefsManager.h"

namespace game {

using Parameter = Enums::BicyclePhysicsParameterType;

// The three slots are bound as plain fields, so loading them bypasses the setters and neither
// saves nor announces anything. Content that leaves IsGameplayConf out gets false.
void SO_BicycleConfiguration::Reflect(engine::TypeBuilder<SO_BicycleConfiguration>& type) {
  using C = SO_BicycleConfiguration;
  type.Field("wheelThrust", &C::wheelThrust)
      .Field("propellerThrust", &C::propellerThrust)
      .Field("pedallingDifficulty", &C::pedallingDifficulty)
      .Field("wheelEnergyConsumption", &C::wheelEnergyConsumption)
      .Field("propellerEnergyConsumption", &C::propellerEnergyConsumption)
      .Field("energyRegeneration", &C::energyRegeneration)
      .Field("mass", &C::mass)
      .Field("horizontalDrag", &C::horizontalDrag)
      .Field("verticalDrag", &C::verticalDrag)
      .Field("lift", &C::lift)
      .Field("propellerSwitchTurbulence", &C::propellerSwitchTurbulence)
      .Field("groundSpinStrength", &C::groundSpinStrength)
      .Field("airSpinStrength", &C::airSpinStrength)
      .Field("stability", &C::stability)
      .Field("propeller", &C::propeller)
      .Field("wings", &C::wings)
      .Field("chainWheel", &C::chainWheel)
      .Field("IsGameplayConf", &C::IsGameplayConf, false);
}

// Each getter pairs one base field with one parameter type. A new value needs such a pair as well
// as an entry in Reflect, GetParameter and CreatePreviewCopy.
float SO_BicycleConfiguration::GetWheelThrust() const {
  return AffectValueByComponentModifiers(wheelThrust, Parameter::WheelThrust);
}
float SO_BicycleConfiguration::GetPropellerThrust() const {
  return AffectValueByComponentModifiers(propellerThrust, Parameter::PropellerThrust);
}
float SO_BicycleConfiguration::GetPedallingDifficulty() const {
  return AffectValueByComponentModifiers(pedallingDifficulty, Parameter::PedallingDifficulty);
}
float SO_BicycleConfiguration::GetWheelEnergyConsumption() const {
  return AffectValueByComponentModifiers(wheelEnergyConsumption, Parameter::WheelEnergyConsumption);
}
float SO_BicycleConfiguration::GetPropellerEnergyConsumption() const {
  return AffectValueByComponentModifiers(propellerEnergyConsumption, Parameter::PropellerEnergyConsumption);
}
float SO_BicycleConfiguration::GetHorizontalDrag() const {
  return AffectValueByComponentModifiers(horizontalDrag, Parameter::HorizontalDrag);
}
float SO_BicycleConfiguration::GetVerticalDrag() const {
  return AffectValueByComponentModifiers(verticalDrag, Parameter::VerticalDrag);
}
float SO_BicycleConfiguration::GetLift() const { return AffectValueByComponentModifiers(lift, Parameter::Lift); }
float SO_BicycleConfiguration::GetGroundSpinStrength() const {
  return AffectValueByComponentModifiers(groundSpinStrength, Parameter::GroundSpinStrength);
}
float SO_BicycleConfiguration::GetAirSpinStrength() const {
  return AffectValueByComponentModifiers(airSpinStrength, Parameter::AirSpinStrength);
}
// The one value whose parameter has another name: modifiers of type Weight change the mass.
float SO_BicycleConfiguration::GetMass() const { return AffectValueByComponentModifiers(mass, Parameter::Weight); }
float SO_BicycleConfiguration::GetStability() const {
  return AffectValueByComponentModifiers(stability, Parameter::Stability);
}
float SO_BicycleConfiguration::GetEnergyRegeneration() const {
  return AffectValueByComponentModifiers(energyRegeneration, Parameter::EnergyRegeneration);
}
float SO_BicycleConfiguration::GetPropellerSwitchTurbulence() const {
  return AffectValueByComponentModifiers(propellerSwitchTurbulence, Parameter::PropellerSwitchTurbulence);
}

// Goes through the getters, so a value asked for by type equals the one asked for by name.
float SO_BicycleConfiguration::GetParameter(Parameter parameterType) const {
  switch (parameterType) {
    case Parameter::WheelThrust: return GetWheelThrust();
    case Parameter::PropellerThrust: return GetPropellerThrust();
    case Parameter::PedallingDifficulty: return GetPedallingDifficulty();
    case Parameter::WheelEnergyConsumption: return GetWheelEnergyConsumption();
    case Parameter::PropellerEnergyConsumption: return GetPropellerEnergyConsumption();
    case Parameter::HorizontalDrag: return GetHorizontalDrag();
    case Parameter::VerticalDrag: return GetVerticalDrag();
    case Parameter::Lift: return GetLift();
    case Parameter::GroundSpinStrength: return GetGroundSpinStrength();
    case Parameter::AirSpinStrength: return GetAirSpinStrength();
    case Parameter::Weight: return GetMass();
    case Parameter::Stability: return GetStability();
    case Parameter::EnergyRegeneration: return GetEnergyRegeneration();
    case Parameter::PropellerSwitchTurbulence: return GetPropellerSwitchTurbulence();
  }
  // A type without a case above reads as zero.
  return 0.0f;
}

float SO_BicycleConfiguration::AffectValueByComponentModifiers(float value, Parameter parameterType) const {
  // The percentages are summed first and applied once: +10 % and -10 % then give the base value exactly,
  // which adding each share to the running value does not always do in floats.
  float percent = 0.0f;
  ApplyComponentModifiers(percent, wings.Get(), parameterType);
  ApplyComponentModifiers(percent, propeller.Get(), parameterType);
  ApplyComponentModifiers(percent, chainWheel.Get(), parameterType);
  // With a base of 200 and modifiers of +10 and -25, percent is -15 and the result is 200 - 30 =
  // 170.
  return value + percent * value * 0.01f;
}

// Adds to percent instead of setting it, so the three slots accumulate and several modifiers of
// one type on the same component all count. An empty slot contributes nothing.
void SO_BicycleConfiguration::ApplyComponentModifiers(float& percent, const SO_BicycleComponent* component,
                                                      Parameter parameterType) {
  if (!component) return;
  for (const BicyclePhysicsModifier& modifier : component->modifiers) {
    if (modifier.parameterType == parameterType) percent += modifier.amount;
  }
}

// Returns true when the caller has to save the new id: the slot changed, this is the gameplay
// configuration and the component is not null. The setters rely on that last condition when they
// read component->id.
bool SO_BicycleConfiguration::Fit(engine::Ref<SO_BicycleComponent>& slot, SO_BicycleComponent* component) {
  // Fitting what is already fitted ends here, without a save or a mass announcement.
  if (slot.Get() == component) return false;
  slot = component;
  if (!IsGameplayConf) return false;
  // The slot is assigned before this call, so a listener that asks for the mass gets the new
  // component's share. Emptying a slot is announced too, but it saves nothing and the stored id
  // stays.
  RefreshBicycleMass();
  return component != nullptr;
}

void SO_BicycleConfiguration::SetPropeller(SO_BicycleComponent* component) {
  if (Fit(propeller, component)) PrefsManager::SaveString(Constants::KEY_PROPELLER, component->id);
}

void SO_BicycleConfiguration::SetWings(SO_BicycleComponent* component) {
  if (Fit(wings, component)) PrefsManager::SaveString(Constants::KEY_WINGS, component->id);
}

void SO_BicycleConfiguration::SetChainWheel(SO_BicycleComponent* component) {
  if (Fit(chainWheel, component)) PrefsManager::SaveString(Constants::KEY_CHAIN, component->id);
}

// There is no IsGameplayConf test here, only in Fit, so a direct call announces a preview copy as
// well.
void SO_BicycleConfiguration::RefreshBicycleMass() const { onRefreshBicycleMass.Invoke(*this); }

// The caller owns the copy. A field not listed here would keep its default in the copy. The slots
// are references, so both configurations point at the same component assets.
std::unique_ptr<SO_BicycleConfiguration> SO_BicycleConfiguration::CreatePreviewCopy() const {
  auto copy = std::make_unique<SO_BicycleConfiguration>();
  copy->wheelThrust = wheelThrust;
  copy->propellerThrust = propellerThrust;
  copy->pedallingDifficulty = pedallingDifficulty;
  copy->wheelEnergyConsumption = wheelEnergyConsumption;
  copy->propellerEnergyConsumption = propellerEnergyConsumption;
  copy->energyRegeneration = energyRegeneration;
  copy->mass = mass;
  copy->horizontalDrag = horizontalDrag;
  copy->verticalDrag = verticalDrag;
  copy->lift = lift;
  copy->propellerSwitchTurbulence = propellerSwitchTurbulence;
  copy->groundSpinStrength = groundSpinStrength;
  copy->airSpinStrength = airSpinStrength;
  copy->stability = stability;
  copy->propeller = propeller;
  copy->wings = wings;
  copy->chainWheel = chainWheel;
  // Set to false even when the source is the gameplay configuration; otherwise trying a component
  // on the copy would overwrite the player's saved choice and announce the copy's mass.
  copy->IsGameplayConf = false;
  return copy;
}

}  // namespace game
