/*
 * Registers, under text names, what bicycle content is built from. One call to
 * RegisterBicycleTypes runs the physics, configuration and layer registration first, then adds the
 * bicycle's own enumerations and components.
 */
#include "game/bicycle/BicycleTypes.h"

#include "engine/physics/PhysicsTypes.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/bicycle/AI_AttemptLanded.h"
#include "game/bicycle/AI_FlightBenchmark.h"
#include "game/bicycle/Aileron.h"
#include "game/bicycle/Bicycle.h"
#include "game/bicycle/BicycleConfigurationTypes.h"
#include "game/bicycle/BicycleControls.h"
#include "game/bicycle/BicycleDesktopInput.h"
#include "game/bicycle/BicycleLayers.h"
#include "game/bicycle/BicycleParts.h"
#include "game/bicycle/BicyclePhysics.h"
#include "game/bicycle/ChainWheel.h"
#include "game/bicycle/CrashTriggerCollider.h"
#include "game/bicycle/DetachablePart.h"
#include "game/bicycle/Elevators.h"
#include "game/bicycle/Pedal.h"
#include "game/bicycle/Propeller.h"
#include "game/bicycle/RestartInput.h"
#include "game/bicycle/Wheel.h"
#include "game/core/Enums.h"

namespace game {

void RegisterBicycleTypes() {
  using engine::TypeRegistry;
  engine::RegisterPhysicsTypes();
  RegisterBicycleConfigurationTypes();
  BicycleLayers::Register();
  // Each pair ties a text name to its enumerator, so a new enumerator needs its own pair here to
  // be known by name.
  TypeRegistry::RegisterEnum<Enums::WheelType>("WheelType",
                                               {{"Front", Enums::WheelType::Front}, {"Rear", Enums::WheelType::Rear}});
  TypeRegistry::RegisterEnum<Enums::Side>("Side", {{"Left", Enums::Side::Left}, {"Right", Enums::Side::Right}});
  // The text for BicyclePhysics, BicycleParts, BicycleDesktopInput and ChainWheel matches what
  // their TypeName returns, so a rename has to change both. BicyclePart, the base of the moving
  // and breakable pieces, has no entry of its own here.
  TypeRegistry::Register<Bicycle>("Bicycle");
  TypeRegistry::Register<BicyclePhysics>("BicyclePhysics");
  TypeRegistry::Register<BicycleParts>("BicycleParts");
  TypeRegistry::Register<BicycleControls>("BicycleControls");
  TypeRegistry::Register<BicycleDesktopInput>("BicycleDesktopInput");
  TypeRegistry::Register<Wheel>("Wheel");
  TypeRegistry::Register<ChainWheel>("ChainWheel");
  TypeRegistry::Register<Propeller>("Propeller");
  TypeRegistry::Register<Elevators>("Elevators");
  TypeRegistry::Register<Aileron>("Aileron");
  TypeRegistry::Register<Pedal>("Pedal");
  TypeRegistry::Register<DetachablePart>("DetachablePart");
  TypeRegistry::Register<CrashTriggerCollider>("CrashTriggerCollider");
  TypeRegistry::Register<AI_AttemptLanded>("AI_AttemptLanded");
  TypeRegistry::RegisterEnum<AI_FlightBenchmark::State>(
      "AI_FlightBenchmark.State",
      {{"TakeOff", AI_FlightBenchmark::State::TakeOff}, {"Flight", AI_FlightBenchmark::State::Flight}});
  // The class name before the dot keeps this nested enumeration apart from Enums::PropulsionMode,
  // which shares the short name but has other values, such as BikeWheel and Propeller.
  TypeRegistry::RegisterEnum<AI_FlightBenchmark::PropulsionMode>(
      "AI_FlightBenchmark.PropulsionMode",
      {{"LiftOffPropulsion", AI_FlightBenchmark::PropulsionMode::LiftOffPropulsion},
       {"FlightPropulsion", AI_FlightBenchmark::PropulsionMode::FlightPropulsion}});
  TypeRegistry::Register<AI_FlightBenchmark>("AI_FlightBenchmark");
  TypeRegistry::Register<RestartInput>("RestartInput");
}

}  // namespace game
