#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/reflect/TypeBuilderFwd.h"

namespace game {

// What the start-up scene does once its managers are up, for runs told where to go (the flight or the shed
// straight away: tools, tests, screenshots): it hands over to that scene at once. Every other run plays the
// intro of the same scene (IntroCanvas), which goes on to the shed itself.
class StartupFlow : public engine::Behaviour {
 public:
  static constexpr const char* STARTUP_SCENE_NAME = "Startup";

  // The scene to go to instead of the intro ("Gameplay" or "MainMenu"); empty: the intro, then the shed.
  static std::string& FirstSceneOverride();
  // Whether this run skips the intro for a given scene.
  static bool GoesStraightOn() { return !FirstSceneOverride().empty(); }

  static void Reflect(engine::TypeBuilder<StartupFlow>& type);
  std::string TypeName() const override { return "StartupFlow"; }
  void Start() override;
};

}  // namespace game
