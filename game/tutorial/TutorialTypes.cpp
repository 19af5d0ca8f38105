/*
 * Fills the type registry with the tutorial's vocabulary: one enumeration and the component
 * classes, each under the name that content uses for it.
 */
#include "game/tutorial/TutorialTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/tutorial/FlightStep.h"
#include "game/tutorial/PedalStep.h"
#include "game/tutorial/PropellerStep.h"
#include "game/tutorial/StandingBoostStep.h"
#include "game/tutorial/TakeOffStep.h"
#include "game/tutorial/TiltForwardBoostStep.h"
#include "game/tutorial/TutorialManager.h"
#include "game/tutorial/TutorialMarker.h"
#include "game/tutorial/TutorialObject.h"

namespace game {

// Nothing here creates a component or reads content; the call only makes names known, so it has to
// come before content that uses them is loaded.
void RegisterTutorialTypes() {
  using engine::TypeRegistry;
  // The enumeration behind the id field that TutorialObject reflects. A new enumerator needs its
  // own pair here before content can name it.
  TypeRegistry::RegisterEnum<Enums::TutorialObjectID>("TutorialObjectID",
                                                      {{"Pedal", Enums::TutorialObjectID::Pedal},
                                                       {"LeanUp", Enums::TutorialObjectID::LeanUp},
                                                       {"LeanDown", Enums::TutorialObjectID::LeanDown},
                                                       {"SpeedPanel", Enums::TutorialObjectID::SpeedPanel},
                                                       {"EnergyBar", Enums::TutorialObjectID::EnergyBar}});
  TypeRegistry::Register<TutorialManager>("TutorialManager");
  TypeRegistry::Register<TutorialObject>("TutorialObject");
  TypeRegistry::Register<TutorialMarker>("TutorialMarker");
  // The concrete steps are listed one by one, so a new step class needs a line of its own here as
  // well.
  TypeRegistry::Register<PedalStep>("PedalStep");
  TypeRegistry::Register<StandingBoostStep>("StandingBoostStep");
  TypeRegistry::Register<TiltForwardBoostStep>("TiltForwardBoostStep");
  TypeRegistry::Register<TakeOffStep>("TakeOffStep");
  TypeRegistry::Register<PropellerStep>("PropellerStep");
  TypeRegistry::Register<FlightStep>("FlightStep");
}

}  // namespace game
