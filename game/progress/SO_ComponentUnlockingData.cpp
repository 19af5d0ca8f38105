/*
 * Exposes the list of unlock definitions to reflection and checks it after loading.
 */
#include "game/progress/SO_ComponentUnlockingData.h"

#include <fmt/format.h>

#include "engine/reflect/LoadReport.h"
#include "engine/reflect/TypeBuilder.h"

namespace game {

void SO_ComponentUnlockingData::Reflect(engine::TypeBuilder<SO_ComponentUnlockingData>& type) {
  type.Field("data", &SO_ComponentUnlockingData::data);
}

void SO_ComponentUnlockingData::OnLoaded(engine::LoadReport& report) {
  // Does not stop at the first bad entry. Indices count from 0, so the second definition is named
  // data[1]._component.
  for (size_t position = 0; position < data.size(); ++position)
    if (!data[position].Component()) report.Fail(fmt::format("data[{}]._component", position), "no component");
}

}  // namespace game
