/*
 * Checks a loaded list of quality levels and reports each fault it finds, except that an empty
 * list ends the check at once.
 */
#include "engine/render/QualityLevels.h"

#include <string>

#include "engine/reflect/LoadReport.h"
#include "engine/reflect/TypeBuilder.h"

namespace engine {

void QualityLevels::Reflect(TypeBuilder<QualityLevels>& type) {
  type.Field("levels", &QualityLevels::levels).Field("defaultLevel", &QualityLevels::defaultLevel, 0);
}

void QualityLevels::OnLoaded(LoadReport& report) {
  if (levels.empty()) {
    report.Fail("levels", "there must be at least one level");
    // Going on would build the defaultLevel message from size() - 1, which wraps round to a huge
    // number when the size is zero.
    return;
  }
  for (size_t i = 0; i < levels.size(); ++i)
    if (!levels[i]) report.Fail("levels[" + std::to_string(i) + "]", "every level names a render pipeline asset");
  if (defaultLevel < 0 || defaultLevel >= static_cast<int>(levels.size()))
    report.Fail("defaultLevel", "must be from 0 to " + std::to_string(levels.size() - 1));
}

}  // namespace engine
