/*
 * Registers the group's fields with the defaults the class gives them; Canvas and Button read them
 * when they walk the tree.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/reflect/TypeBuilder.h"

namespace engine {

void CanvasGroup::Reflect(TypeBuilder<CanvasGroup>& type) {
  type.Field("alpha", &CanvasGroup::alpha, 1.0f)
      .Field("interactable", &CanvasGroup::interactable, true)
      .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts, true)
      .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups, false);
}

}  // namespace engine
