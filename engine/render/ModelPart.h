#pragma once
#include <vector>

#include "engine/core/MathTypes.h"
#include "engine/reflect/TypeBuilderFwd.h"

namespace engine {

// The primitives a model recipe is made of. Each is centred on its own origin:
// box (size), wedge (size; a ramp of full height at −x falling to nothing at +x), cylinder and cone (radius,
// height, segments; along y, the cone's tip up), sphere (radius, segments around, rings pole to pole),
// capsule (radius, total height, segments, rings per end), extrude (a 2D profile in x-y, depth along z) and
// lathe (a profile of (radius, y) points turned about y, segments; open ends are capped).
enum class ModelShape { Box, Wedge, Cylinder, Cone, Sphere, Capsule, Extrude, Lathe };

// One primitive of a model recipe with its placement and flat colour. Parameters a shape does not use are
// ignored. Parts of one materialSlot form one sub-mesh, drawn in its renderer's material of that number
// (colours are vertex colours: a material that uses them shows each part's own).
struct ModelPart {
  ModelShape shape = ModelShape::Box;
  Vector3 position{0.0f};
  Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
  Vector3 scale{1.0f};
  Color color{1.0f};
  int materialSlot = 0;
  Vector3 size{1.0f};
  float radius = 0.5f;
  float height = 1.0f;
  float depth = 1.0f;
  int segments = 12;
  int rings = 6;
  std::vector<Vector2> profile;

  static void Reflect(TypeBuilder<ModelPart>& type);
};

}  // namespace engine
