#pragma once
#include "engine/reflect/TypeBuilderFwd.h"
#include "game/bicycle/BicyclePart.h"
#include "game/core/Enums.h"

namespace game {

// A wing's aileron; the physics quivers it in flight, the right one opposite to the left.
class Aileron : public BicyclePart {
 public:
  // Set when the wings model is placed.
  Enums::Side side = Enums::Side::Left;

  static void Reflect(engine::TypeBuilder<Aileron>& type);
  std::string TypeName() const override { return "Aileron"; }
};

}  // namespace game
