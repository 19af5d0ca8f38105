#pragma once
#include "engine/reflect/TypeBuilderFwd.h"

namespace engine {

// How two touching colliders combine a surface value: the average unless either side asks for more.
enum class PhysicMaterialCombine { Average, Minimum, Multiply, Maximum };

// Surface values of a collider. Friction is Coulomb friction (0 ice, 1 rubber on rubber); bounciness is the
// restitution, 0 for a dead stop and 1 for a bounce without loss.
struct PhysicMaterial {
  float friction = 0.6f;
  float bounciness = 0.0f;
  PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
  PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;

  // Authored fields (PhysicsTypes.cpp).
  static void Reflect(TypeBuilder<PhysicMaterial>& type);

  bool operator==(const PhysicMaterial&) const = default;

  // The combined value of two sides: the higher-ranked combine mode of the two wins (Maximum over Multiply
  // over Minimum over Average).
  static float Combine(float a, PhysicMaterialCombine modeA, float b, PhysicMaterialCombine modeB);
};

}  // namespace engine
