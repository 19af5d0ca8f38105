/*
 * Ties the flight screen's behaviours and one action enum to string names in the engine's type
 * registry. One function does it in a single pass: the enum first, then the behaviour classes. It
 * keeps no state of its own, so its whole effect lies in the registry, and a lookup by name can
 * find these types only once it has run.
 */
#include "game/ui/gameplay/GameplayUiTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/ui/common/GameServicesScreen.h"
#include "game/ui/gameplay/BenchmarkCanvas.h"
#include "game/ui/gameplay/EnergyController.h"
#include "game/ui/gameplay/GameplayCanvas.h"
#include "game/ui/gameplay/GameplayControl.h"
#include "game/ui/gameplay/HintController.h"
#include "game/ui/gameplay/LandedScreenController.h"
#include "game/ui/gameplay/MinimapController.h"
#include "game/ui/gameplay/PedalController.h"
#include "game/ui/gameplay/RewardScreenController.h"

namespace game {

void RegisterGameplayUiTypes() {
  using engine::TypeRegistry;
  // Each pair ties a spelling to an enumerator, not to its number, so reordering GameplayAction
  // leaves the names valid. A new action needs its own pair here before it can be found by name.
  TypeRegistry::RegisterEnum<GameplayAction>("GameplayAction",
                                             {{"TiltLeft", GameplayAction::TiltLeft},
                                              {"TiltRight", GameplayAction::TiltRight},
                                              {"Go", GameplayAction::Go},
                                              {"MainMenu", GameplayAction::MainMenu},
                                              {"Restart", GameplayAction::Restart},
                                              {"ReplayTutorial", GameplayAction::ReplayTutorial},
                                              {"GameOver", GameplayAction::GameOver},
                                              {"ToggleAutopilot", GameplayAction::ToggleAutopilot},
                                              {"ToggleEnergyConservation", GameplayAction::ToggleEnergyConservation}});
  // The literal is written by hand and repeats what the class returns from TypeName(), as in
  // "MinimapController"; rename both together.
  TypeRegistry::Register<GameplayCanvas>("GameplayCanvas");
  TypeRegistry::Register<LandedScreenController>("LandedScreenController");
  TypeRegistry::Register<RewardScreenController>("RewardScreenController");
  TypeRegistry::Register<EnergyController>("EnergyController");
  TypeRegistry::Register<HintController>("HintController");
  TypeRegistry::Register<PedalController>("PedalController");
  TypeRegistry::Register<MinimapController>("MinimapController");
  TypeRegistry::Register<GameplayControl>("GameplayControl");
  TypeRegistry::Register<BenchmarkCanvas>("BenchmarkCanvas");
  // The game-services platform's screens, which the flight scene and the shed both reach.
  TypeRegistry::Register<GameServicesScreen>("GameServicesScreen");
}

}  // namespace game
