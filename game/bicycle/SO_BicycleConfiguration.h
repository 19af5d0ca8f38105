#pragma once
#include <memory>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/reflect/DataAsset.h"
#include "engine/reflect/TypeBuilderFwd.h"
#include "game/bicycle/SO_BicycleComponent.h"
#include "game/core/Enums.h"

namespace game {

// The bicycle's fourteen physics parameters: base values changed by the three fitted components. Each fitted
// component adds its matching modifiers' percentages of the base value, so they add up rather than compound:
// base x (1 + sum / 100), unclamped. Getters compute on every call, so a swap takes effect at once.
//
// On the gameplay configuration (IsGameplayConf), fitting another component refreshes the bicycle's mass and
// writes the choice to the store at once; on the build bench's preview copies it changes the getters only.
class SO_BicycleConfiguration : public engine::DataAsset {
 public:
  float wheelThrust = 0.0f;
  float propellerThrust = 0.0f;
  float pedallingDifficulty = 1.0f;
  float wheelEnergyConsumption = 0.0f;
  float propellerEnergyConsumption = 0.0f;
  float energyRegeneration = 0.0f;
  float mass = 1.0f;
  float horizontalDrag = 0.0f;
  float verticalDrag = 0.0f;
  float lift = 0.0f;
  float propellerSwitchTurbulence = 0.0f;
  float groundSpinStrength = 0.0f;
  float airSpinStrength = 0.0f;
  float stability = 1.0f;
  bool IsGameplayConf = false;

  // Raised with the gameplay configuration whenever a swap changes what GetMass() may return: the flight
  // scene's bicycle sets its rigid body's mass from it.
  static inline engine::Event<const SO_BicycleConfiguration&> onRefreshBicycleMass;

  static void Reflect(engine::TypeBuilder<SO_BicycleConfiguration>& type);

  float GetWheelThrust() const;
  float GetPropellerThrust() const;
  float GetPedallingDifficulty() const;
  float GetWheelEnergyConsumption() const;
  float GetPropellerEnergyConsumption() const;
  float GetHorizontalDrag() const;
  float GetVerticalDrag() const;
  float GetLift() const;
  float GetGroundSpinStrength() const;
  float GetAirSpinStrength() const;
  float GetMass() const;
  float GetStability() const;
  float GetEnergyRegeneration() const;
  float GetPropellerSwitchTurbulence() const;
  // The getter of a parameter type, by value (the build bench lists them that way).
  float GetParameter(Enums::BicyclePhysicsParameterType parameterType) const;

  SO_BicycleComponent* Propeller() const { return propeller.Get(); }
  SO_BicycleComponent* Wings() const { return wings.Get(); }
  SO_BicycleComponent* ChainWheel() const { return chainWheel.Get(); }
  void SetPropeller(SO_BicycleComponent* component);
  void SetWings(SO_BicycleComponent* component);
  void SetChainWheel(SO_BicycleComponent* component);

  // A throw-away copy with the same base values and components that never touches the bicycle or the store.
  std::unique_ptr<SO_BicycleConfiguration> CreatePreviewCopy() const;

 private:
  float AffectValueByComponentModifiers(float value, Enums::BicyclePhysicsParameterType parameterType) const;
  // Adds the component's matching percentages to percent.
  static void ApplyComponentModifiers(float& percent, const SO_BicycleComponent* component,
                                      Enums::BicyclePhysicsParameterType parameterType);
  void RefreshBicycleMass() const;
  // Stores the component in slot; true when it changed (and a gameplay configuration must then save it).
  bool Fit(engine::Ref<SO_BicycleComponent>& slot, SO_BicycleComponent* component);

  engine::Ref<SO_BicycleComponent> propeller;
  engine::Ref<SO_BicycleComponent> wings;
  engine::Ref<SO_BicycleComponent> chainWheel;
};

}  // namespace game
