/*
 * Enters the shed's names into the type registry in a single call. Four physics layers come first,
 * then the components, with the one enum placed just before the canvas control. Each component is
 * registered under a string equal to its class name. The function keeps no state and has no
 * branches, so a new component needs both its include and a line here.
 */
#include "game/shed/ShedTypes.h"

#include "engine/physics/PhysicsLayers.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/shed/BikeBuildViewpointLink.h"
#include "game/shed/Billboard.h"
#include "game/shed/BuildInteractable.h"
#include "game/shed/Cat.h"
#include "game/shed/CustomizationCanvas.h"
#include "game/shed/CustomizationCanvasControl.h"
#include "game/shed/CustomizeInteractable.h"
#include "game/shed/ExitInteractable.h"
#include "game/shed/FlashlightInteractable.h"
#include "game/shed/GramophoneInteractable.h"
#include "game/shed/GramophoneNeedle.h"
#include "game/shed/GramophoneRecord.h"
#include "game/shed/Interactable.h"
#include "game/shed/KeroseneLampFlare.h"
#include "game/shed/KeroseneLampLight.h"
#include "game/shed/LeaderboardsInteractable.h"
#include "game/shed/Mimbel.h"
#include "game/shed/MimbelAnimEvents.h"
#include "game/shed/SettingsInteractable.h"
#include "game/shed/ShedCameraOperator.h"
#include "game/shed/ShedDoor.h"
#include "game/shed/ShedInputManager.h"
#include "game/shed/ViewpointLink.h"

namespace game {

void RegisterShedTypes() {
  using engine::TypeRegistry;
  // Taps reach the shed's objects on the physics layer of that name.
  TypeRegistry::RegisterLayer(ShedInputManager::INTERACTABLE_LAYER, engine::PhysicsLayers::UI);
  // What the view's ray finds for the shed's secrets.
  TypeRegistry::RegisterLayer("Poster", engine::PhysicsLayers::POSTER);
  // "Mimbel" and "Cat" each appear twice in this function, here as a layer and further down as a
  // component; the two registrations are separate, and renaming one does not rename the other.
  TypeRegistry::RegisterLayer("Mimbel", engine::PhysicsLayers::MIMBEL);
  TypeRegistry::RegisterLayer("Cat", engine::PhysicsLayers::CAT);
  // ShedInputManager::TypeName() returns this same text, so a rename has to change both places.
  TypeRegistry::Register<ShedInputManager>("ShedInputManager");
  TypeRegistry::Register<ShedCameraOperator>("ShedCameraOperator");
  TypeRegistry::Register<ViewpointLink>("ViewpointLink");
  TypeRegistry::Register<BikeBuildViewpointLink>("BikeBuildViewpointLink");
  TypeRegistry::Register<Interactable>("Interactable");
  TypeRegistry::Register<BuildInteractable>("BuildInteractable");
  TypeRegistry::Register<CustomizeInteractable>("CustomizeInteractable");
  // Registered in its own right although it derives from Interactable; its Reflect names the base,
  // but that does not replace this line.
  TypeRegistry::Register<SettingsInteractable>("SettingsInteractable");
  TypeRegistry::Register<ExitInteractable>("ExitInteractable");
  TypeRegistry::Register<FlashlightInteractable>("FlashlightInteractable");
  TypeRegistry::Register<GramophoneInteractable>("GramophoneInteractable");
  TypeRegistry::Register<LeaderboardsInteractable>("LeaderboardsInteractable");
  TypeRegistry::Register<GramophoneNeedle>("GramophoneNeedle");
  TypeRegistry::Register<GramophoneRecord>("GramophoneRecord");
  TypeRegistry::Register<ShedDoor>("ShedDoor");
  TypeRegistry::Register<CustomizationCanvas>("CustomizationCanvas");
  // The pairs are written out by hand, so a value added to CustomizationAction has no registered
  // name until it is listed here. Each text is tied to its enumerator and not to a number, so
  // reordering the enum leaves the pairs correct.
  TypeRegistry::RegisterEnum<CustomizationAction>("CustomizationAction",
                                                  {{"PrevOutfit", CustomizationAction::PrevOutfit},
                                                   {"NextOutfit", CustomizationAction::NextOutfit},
                                                   {"PrevScarf", CustomizationAction::PrevScarf},
                                                   {"NextScarf", CustomizationAction::NextScarf},
                                                   {"Save", CustomizationAction::Save}});
  TypeRegistry::Register<CustomizationCanvasControl>("CustomizationCanvasControl");
  TypeRegistry::Register<Cat>("Cat");
  // The secret needs both of these: Mimbel times how long the view rests on the figure, and
  // MimbelAnimEvents switches the figure's collider from the clip.
  TypeRegistry::Register<Mimbel>("Mimbel");
  TypeRegistry::Register<MimbelAnimEvents>("MimbelAnimEvents");
  TypeRegistry::Register<KeroseneLampFlare>("KeroseneLampFlare");
  TypeRegistry::Register<KeroseneLampLight>("KeroseneLampLight");
  TypeRegistry::Register<Billboard>("Billboard");
}

}  // namespace game
