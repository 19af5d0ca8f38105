/*
 * Enters the bicycle's configuration types in the engine's type registry under text names: first
 * the physics parameter enumeration, then the component, catalog and configuration classes. It has
 * to be called before anything looks these names up.
 */
#include "game/bicycle/BicycleConfigurationTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/bicycle/SO_BicycleComponent.h"
#include "game/bicycle/SO_BicycleComponentsCatalog.h"
#include "game/bicycle/SO_BicycleConfiguration.h"
#include "game/core/Enums.h"

namespace game {

void RegisterBicycleConfigurationTypes() {
  using Parameter = Enums::BicyclePhysicsParameterType;
  // Each pair ties a text name to its enumerator, and the text repeats the enumerator's spelling.
  // The list is written by hand, so a new or renamed parameter has to be changed here too, or the
  // registry won't know it by that name.
  engine::TypeRegistry::RegisterEnum<Parameter>("BicyclePhysicsParameterType",
                                                {{"WheelThrust", Parameter::WheelThrust},
                                                 {"PropellerThrust", Parameter::PropellerThrust},
                                                 {"PedallingDifficulty", Parameter::PedallingDifficulty},
                                                 {"WheelEnergyConsumption", Parameter::WheelEnergyConsumption},
                                                 {"PropellerEnergyConsumption", Parameter::PropellerEnergyConsumption},
                                                 {"HorizontalDrag", Parameter::HorizontalDrag},
                                                 {"VerticalDrag", Parameter::VerticalDrag},
                                                 {"Lift", Parameter::Lift},
                                                 {"GroundSpinStrength", Parameter::GroundSpinStrength},
                                                 {"AirSpinStrength", Parameter::AirSpinStrength},
                                                 {"Weight", Parameter::Weight},
                                                 {"Stability", Parameter::Stability},
                                                 {"EnergyRegeneration", Parameter::EnergyRegeneration},
                                                 {"PropellerSwitchTurbulence", Parameter::PropellerSwitchTurbulence}});
  // The string is the key the class is registered under, separate from the C++ name, so renaming a
  // class does not change its key by itself.
  engine::TypeRegistry::Register<SO_BicycleComponent>("SO_BicycleComponent");
  engine::TypeRegistry::Register<SO_BicycleComponentsCatalog>("SO_BicycleComponentsCatalog");
  engine::TypeRegistry::Register<SO_BicycleConfiguration>("SO_BicycleConfiguration");
}

}  // namespace game
