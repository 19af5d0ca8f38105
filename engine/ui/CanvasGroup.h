#pragma once
#include "engine/core/Component.h"

namespace engine {

template <class T>
class TypeBuilder;

// Fades, disables or makes click-through a whole subtree: its values multiply (alpha) or combine (the
// flags) with those of the groups above, unless ignoreParentGroups starts afresh here.
class CanvasGroup : public Component {
 public:
  std::string TypeName() const override { return "CanvasGroup"; }

  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  static void Reflect(TypeBuilder<CanvasGroup>& type);
};

}  // namespace engine
