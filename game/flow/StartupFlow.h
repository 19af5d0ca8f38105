#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/reflect/TypeBuilderFwd.h"

namespace game {

// What the start-up scene does once its managers are up: it hands over to the first playing scene. The
// intro (consent and comic) takes this over when it exists; until then the scene goes straight on.
class StartupFlow : public engine::Behaviour {
 public:
  // The scene to go to instead of the shed ("Gameplay"), for runs started on the flight; empty: the shed.
  static std::string& FirstSceneOverride();

  static void Reflect(engine::TypeBuilder<StartupFlow>& type);
  std::string TypeName() const override { return "StartupFlow"; }
  void Start() override;
};

}  // namespace game
