/*
 * Turns authored settings into a Material, giving equal settings the same object while it is still
 * alive. Shared searches a static list of settings paired with weak pointers and builds a new
 * material only when nothing matches.
 */
#include "engine/render/MaterialSettings.h"

#include <utility>
#include <vector>

#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Material.h"

namespace engine {

void MaterialSettings::Reflect(TypeBuilder<MaterialSettings>& type) {
  type.Field("shader", &MaterialSettings::shader, std::string("lit"))
      .Field("color", &MaterialSettings::color, Color(1.0f))
      .Field("emission", &MaterialSettings::emission, Color(0.0f, 0.0f, 0.0f, 1.0f))
      .Field("vertexColors", &MaterialSettings::vertexColors, true)
      .Field("flatShading", &MaterialSettings::flatShading, false)
      .Field("transparent", &MaterialSettings::transparent, false)
      .Field("additive", &MaterialSettings::additive, false)
      .Field("doubleSided", &MaterialSettings::doubleSided, false)
      .Field("fog", &MaterialSettings::fog, true)
      .Field("floats", &MaterialSettings::floats)
      .Field("colors", &MaterialSettings::colors);
}

std::shared_ptr<Material> MaterialSettings::Shared() const {
  // Few distinct settings exist at a time; a list searched in order is plenty.
  static std::vector<std::pair<MaterialSettings, std::weak_ptr<Material>>> shared;
  for (auto it = shared.begin(); it != shared.end();) {
    if (it->second.expired()) {
      // Dead entries are removed on the way; erase returns the next entry, so the iterator must
      // not advance again.
      it = shared.erase(it);
    } else if (it->first == *this) {
      // A change made to the returned material shows for every holder and is not undone by a later
      // call.
      return it->second.lock();
    } else {
      ++it;
    }
  }
  auto material = std::make_shared<Material>(shader);
  material->color = color;
  material->emission = emission;
  material->useVertexColor = vertexColors;
  material->flatShading = flatShading;
  material->transparent = transparent;
  material->additive = additive;
  material->doubleSided = doubleSided;
  material->fog = fog;
  for (const auto& [property, value] : floats) material->SetFloat(property, value);
  // Floats and colours share one property map, so a name in both ends up as the colour.
  for (const auto& [property, value] : colors) material->SetColor(property, value);
  // Stored as a weak pointer, so the list never keeps a material alive.
  shared.emplace_back(*this, material);
  return material;
}

}  // namespace engine
