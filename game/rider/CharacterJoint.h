#pragma once
#include "engine/physics/ConfigurableJoint.h"
#include "engine/reflect/TypeBuilderFwd.h"

namespace game {

// The ball joint of a ragdoll bone or a gripping hand as content authors it: the engine's cone-and-twist
// joint with its settings declared as fields, so the rider's skeleton can carry its joints in its prefab.
// The limits are relative to the pose the bones are in when the joint is enabled.
class CharacterJoint : public engine::ConfigurableJoint {
 public:
  static void Reflect(engine::TypeBuilder<CharacterJoint>& type);
  std::string TypeName() const override { return "CharacterJoint"; }
};

}  // namespace game
