/*
 * Binds a model part's fields to the names content uses, each with a default except the profile.
 */
#include "engine/render/ModelPart.h"

#include "engine/reflect/TypeBuilder.h"

namespace engine {

void ModelPart::Reflect(TypeBuilder<ModelPart>& type) {
  // The defaults repeat the member initialisers in the struct, so change both together, or parts
  // made in code and parts loaded from content will differ.
  type.Field("shape", &ModelPart::shape, ModelShape::Box)
      .Field("position", &ModelPart::position, Vector3(0.0f))
      .Field("rotation", &ModelPart::rotation, Quaternion(1.0f, 0.0f, 0.0f, 0.0f))
      .Field("scale", &ModelPart::scale, Vector3(1.0f))
      .Field("color", &ModelPart::color, Color(1.0f))
      .Field("materialSlot", &ModelPart::materialSlot, 0)
      .Field("size", &ModelPart::size, Vector3(1.0f))
      .Field("radius", &ModelPart::radius, 0.5f)
      .Field("height", &ModelPart::height, 1.0f)
      .Field("depth", &ModelPart::depth, 1.0f)
      .Field("segments", &ModelPart::segments, 12)
      .Field("rings", &ModelPart::rings, 6)
      .Field("profile", &ModelPart::profile);
}

}  // namespace engine
