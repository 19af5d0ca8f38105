#include "game/rider/CharacterJoint.h"

#include "engine/physics/RigidBody.h"
#include "engine/reflect/TypeBuilder.h"

namespace game {
namespace {

// The settings are members of the engine's joint classes; the builder wants them as members of this one.
template <class M, class Base>
M CharacterJoint::*Own(M Base::*member) {
  return static_cast<M CharacterJoint::*>(member);
}

}  // namespace

void CharacterJoint::Reflect(engine::TypeBuilder<CharacterJoint>& type) {
  using J = CharacterJoint;
  type.Field("connectedBody", Own(&J::connectedBody))
      .Field("anchor", Own(&J::anchor), engine::Vector3(0.0f))
      .Field("axis", Own(&J::axis), engine::Vector3(1.0f, 0.0f, 0.0f))
      .Field("secondaryAxis", Own(&J::secondaryAxis), engine::Vector3(0.0f, 1.0f, 0.0f))
      .Field("enableCollision", Own(&J::enableCollision), false)
      .Field("twistLimit", Own(&J::twistLimit), 20.0f)
      .Field("swing1Limit", Own(&J::swing1Limit), 30.0f)
      .Field("swing2Limit", Own(&J::swing2Limit), 30.0f);
}

}  // namespace game
